// Writes everything the game loads: the two image lists, the sounds, the music
// modules and the exit screen, plus contact sheets for looking at the pictures.
#include "art.hpp"
#include "audio.hpp"
#include "extras.hpp"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <game dir> <assets dir>\n", argv[0]);
        return 2;
    }
    const std::string game = argv[1], assets = argv[2];
    auto start = std::chrono::steady_clock::now();
    try {
        using namespace gen;
        auto menu = build(menu_pictures());
        auto race = build(race_pictures());
        write_image_list(game + "/Data/data1.oil", menu);
        write_image_list(game + "/Data/data2.oil", race);
        write_contact_sheet(assets + "/data1.png", "data1: menu pictures", menu);
        write_contact_sheet(assets + "/data2.png", "data2: race pictures", race);
        std::string listing;
        append_listing(listing, "data1", menu);
        append_listing(listing, "data2", race);
        write_file(assets + "/listing.txt", listing);

        write_sounds(game + "/Sounds");
        write_music(game + "/Sounds");
        write_exit_screen(game);
        write_shortcuts(game);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset generation failed: %s\n", e.what());
        return 1;
    }
    // Leave nothing behind for the leak checker of sanitized builds.
    cairo_debug_reset_static_data();
    FcFini();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assets written in %.2f s\n", secs);
    return 0;
}
