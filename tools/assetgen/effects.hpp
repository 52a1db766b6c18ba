// Effects and projectiles of the race.
#pragma once

#include "art.hpp"

namespace gen {

// Frames 0..9 of a fireball that swells, burns out and leaves smoke.
void draw_explosion(cairo_t* cr, int size, int frame, uint32_t seed);
// Frames 0..8 of a looping fire.
void draw_flame(cairo_t* cr, int size, int frame);
// A soft puff of smoke or dust.
void draw_puff(cairo_t* cr, int size, Rgb colour, double density, uint32_t seed);
// Frames 0..2 of a flash pointing up, brightest first.
void draw_muzzle_flash(cairo_t* cr, int w, int h, int frame);
void draw_bullet(cairo_t* cr, int w, int h, Rgb core, Rgb glow);
void draw_rocket(cairo_t* cr, int w, int h, Rgb body, Rgb nose);
void draw_light_glow(cairo_t* cr, int size, Rgb c);

} // namespace gen
