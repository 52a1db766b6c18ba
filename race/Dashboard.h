#pragma once
// The bike's dashboard in the lower right corner and the start captions in the
// middle of the screen. Each instrument follows the bike or the race clock in
// its own DoMove.
#include "platform/OmegaSprite.h"

// A static face: kind 0 the speedometer "speeder", kind 1 the panel beneath it "speeder_under".
class TPanel : public TSprite {
public:
    TPanel(TOmegaSprite& engine, double x, double y, int kind);
    void DoMove(double moveCount) override;
    int Kind = 0;
};

// The health bar: its picture's tile width follows the bike's health.
class TBar : public TSprite {
public:
    TBar(TOmegaSprite& engine, double x, double y);
    void DoMove(double moveCount) override;
    double FullWidth = 0;
};

// The fuel bar: the time left of the race against its limit.
class TFuelBar : public TSprite {
public:
    TFuelBar(TOmegaSprite& engine, double x, double y);
    void DoMove(double moveCount) override;
    double FullWidth = 0;
};

// The speed needle; the scale is fixed when it is made.
class TSpeedArrow : public TSprite {
public:
    TSpeedArrow(TOmegaSprite& engine, double x, double y, double fullSpeed, double fullReverse);
    void DoMove(double moveCount) override;
    double FullSpeed = 0;
    double FullReverse = 0;
    double Sweep = 0;
};

// The reverse lamp.
class TRadarArrow : public TSprite {
public:
    TRadarArrow(TOmegaSprite& engine, double x, double y);
    void DoMove(double moveCount) override;
};

// The low-fuel lamp, blinking with ten seconds or less left.
class TFuelLamp : public TSprite {
public:
    TFuelLamp(TOmegaSprite& engine, double x, double y);
    void DoMove(double moveCount) override;
    int BlinkTicks = 1;
};

// The current weapon: one tile per weapon.
class TPanelWeapones : public TSprite {
public:
    TPanelWeapones(TOmegaSprite& engine, double x, double y);
    void DoMove(double moveCount) override;
};

// Lit while the shield is on.
class TPanelShield : public TSprite {
public:
    TPanelShield(TOmegaSprite& engine, double x, double y);
    void DoMove(double moveCount) override;
};

// A start caption (kind 0 ready, 1 steady, 2 go): grows, holds, shrinks and
// ends itself after 99 updates.
class TWords : public TSprite {
public:
    TWords(TOmegaSprite& engine, int kind);
    void DoMove(double moveCount) override;
    int Kind = 0;
    int Ticks = 1;
};
