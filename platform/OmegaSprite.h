#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOmegaSprite;
class TOmegaScreen;
class TImageListItem;
class TOmegaImageList;

// The engine sprite every game and menu object derives from. X, Y is the
// top-left corner; scaling and rotation turn about the pivot
// (X + Width * OriginX, Y + Height * OriginY).
class TSprite {
public:
    explicit TSprite(TOmegaSprite& engine);   // registers with the engine
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    virtual void DoMove(double moveCount);
    // Draws Image's tile PatternIndex into the sprite's box (nothing while not Visible).
    virtual void Draw();
    // Flags the sprite; the engine frees it at its next Dead().
    void Dead();

    // Sets Image from a list by name and takes its tile size; a missing picture leaves Image null.
    void SetImage(TOmegaImageList& list, const std::string& name);

    float X = 0, Y = 0;
    int Z = 0;
    float Width = 0, Height = 0;
    float Angle = 0;
    int PatternIndex = 0;
    bool Visible = true;
    int Alpha = 255, Red = 255, Green = 255, Blue = 255;
    float ScaleX = 1.0f, ScaleY = 1.0f;
    bool MirrorX = false;
    float OriginX = 0.5f, OriginY = 0.5f;
    // Hint for the renderer: this sprite's angle never changes (its rotated tile can be cached).
    bool StaticAngle = false;
    TImageListItem* Image = nullptr;
    std::string Name;
    bool IsDead = false;

    TOmegaSprite& Engine;
    uint64_t Sequence = 0;    // creation order, the tie-break for equal Z
};

// The sprite engine: owns every sprite. Move and Draw go through the sprites
// in ascending Z (equal Z in creation order); a sprite created during a pass
// joins at the next pass; a sprite flagged dead is skipped until freed.
class TOmegaSprite {
public:
    explicit TOmegaSprite(TOmegaScreen& screen);
    ~TOmegaSprite();
    TOmegaSprite(const TOmegaSprite&) = delete;
    TOmegaSprite& operator=(const TOmegaSprite&) = delete;

    void Move(double moveCount);
    void Draw();
    // Frees every sprite flagged dead.
    void Dead();

    // Every sprite the engine holds, flagged ones included.
    int Count() const { return static_cast<int>(FSprites.size()); }
    // The sprites in pass order (a snapshot; flagged ones included).
    std::vector<TSprite*> Sprites() const;
    // By name, among the sprites not flagged dead: the first in pass order, and how many.
    TSprite* Find(const std::string& name) const;
    int CountNamed(const std::string& name) const;

    TOmegaScreen& Screen;

    // Sprite side.
    void Add(TSprite* sprite);
    void Forget(TSprite* sprite);

private:
    std::vector<TSprite*> FSprites;   // owned, in creation order; freed by Dead() or the destructor
    uint64_t FNextSequence = 1;
    // The snapshots of the passes running now; a sprite freed meanwhile is blanked in them.
    std::vector<std::vector<TSprite*>*> FPasses;
    void Order(std::vector<TSprite*>& out) const;
    template <class F> void Pass(F&& visit);
};
