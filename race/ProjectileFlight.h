#pragma once
// The steps every projectile shares: the hit box, the straight flight, the
// rocket's trail, the bounds of the playing area and its sounds.
#include <array>

#include "race/Geometry.h"

class TSprite;

// A kind of bullet or rocket: its picture among the race's, its speed and damage.
struct TProjectileKind {
    const char* Picture;
    double Speed;
    int Damage;
};

// Kind's picture, speed and damage from a table of count kinds; false, and
// nothing taken, for a kind outside the table.
bool TakeProjectileKind(TSprite& s, const TProjectileKind* kinds, int count, int Kind,
                        double& Speed, int& Damage);

// Centres the sprite's picture on X, Y, pointed along Heading, fully opaque.
void LaunchProjectile(TSprite& s, double X, double Y, double Heading);

// The 3 by 3 px square at the sprite's top-left corner by which a projectile hits.
std::array<TQuadPoint, 4> ProjectileHitBox(const TSprite& s);

// One update's flight: X, then Y, along Heading (degrees) by Speed px; a
// rocket then speeds up by 0.05 px a frame and leaves a puff every 3rd update.
void FlyProjectile(TSprite& s, double& Speed, double Heading, bool Rocket, int& SmokeTicks);
// Ends the sprite once its corner has left the screen area by more than the
// margin; an ended one is parked below the screen.
void EndOutOfBounds(TSprite& s);
// Plays a sound of the race by name; with unlessPlaying, not while it still sounds.
void PlayProjectileSound(const char* name, bool unlessPlaying);
