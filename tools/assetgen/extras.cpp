/*
 * Draws the exit screen's backdrop and button pictures as PNG files, then writes the internet
 * shortcuts and a line-by-line config.ini that names them. The kGames, kSite and kExit rectangles
 * give both the picture sizes and the positions in the config, so a change there moves both
 * together. Files are written one after another, and a failed write throws and leaves the earlier
 * ones on disk.
 */
#include "extras.hpp"

#include "art.hpp"

#include <cmath>
#include <stdexcept>

namespace gen {

namespace {

// Lines end in CRLF, the usual form for Windows .url files.
std::string shortcut(const std::string& url) { return "[InternetShortcut]\r\nURL=" + url + "\r\n"; }

void write_png(const std::string& path, int w, int h, const std::function<void(cairo_t*)>& draw)
{
    // The image starts fully transparent, so whatever draw leaves bare stays see-through in the
    // PNG. The inner scope ends the context before the surface is encoded.
    Image img(w, h);
    {
        Ctx cr(img);
        draw(cr);
    }
    auto png = encode_png(img.surface());
    write_file(path, png.data(), png.size());
}

// The exit screen's layout, in screen pixels.
struct Place {
    int x, y, w, h;
};
constexpr Place kGames{250, 258, 300, 56};
constexpr Place kSite{250, 328, 300, 56};
constexpr Place kExit{290, 412, 220, 50};
// The countdown number sits in the socket at the exit button's right end.
constexpr int kCountX = kExit.x + kExit.w - 30, kCountY = kExit.y + kExit.h / 2;

std::string place(const Place& p)
{
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.w) + " " + std::to_string(p.h);
}

void big_button(cairo_t* cr, int w, int h, const std::string& label, Look look, bool socket)
{
    dialog_button(cr, w, h, label, look, 20);
    if (socket) {
        // The same 30 px inset and half height as in kCountX and kCountY. In the 220x50 exit
        // button the socket is centred at (190, 25), which is (480, 437) on screen, so change both
        // places together.
        double cx = w - 30, cy = h / 2.0;
        ellipse(cr, cx, cy, 17, 17);
        source(cr, hex(0x0e1430));
        // The path is kept so that the gold rim follows the same circle.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        source(cr, pal::kGold);
        cairo_stroke(cr);
    }
}

} // namespace

void write_exit_screen(const std::string& game_dir)
{
    const std::string dir = game_dir + "/wdata";
    write_png(dir + "/back.png", 800, 600, [](cairo_t* cr) {
        menu_backdrop(cr, 800, 600, 0);
        // A translucent dark veil over the whole backdrop mutes it before the panel goes on top.
        source(cr, {0, 0, 0.05}, 0.3);
        cairo_paint(cr);
        // The panel spans x 200..600 and y 110..490, so it encloses the three button rectangles;
        // the lowest ends at y 462.
        rounded_rect(cr, 200, 110, 400, 380, 24);
        linear(cr, 0, 110, 0, 490, {{0, hex(0x2b3a78), 0.92}, {1, hex(0x0f1532), 0.92}});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        source(cr, pal::kGold);
        cairo_stroke(cr);
        TextStyle st;
        st.font = {kSans, 30, true};
        st.gradient = true;
        st.fill = hex(0xfff6c8);
        st.fill2 = hex(0xffb83a);
        st.outline = 2.5;
        st.outline_color = hex(0x0a0f26);
        st.shadow = 2;
        text(cr, "СПАСИБО ЗА ИГРУ!", 400, 160, Align::Center, st);
        TextStyle sub;
        sub.font = {kSans, 15, true};
        sub.fill = hex(0xe8ecff);
        text(cr, "Заходите к нам ещё:", 400, 218, Align::Center, sub);
    });
    struct Pic {
        const char* file;
        Place at;
        const char* label;
        Look look;
        bool socket;
    };
    const Pic pics[] = {
        {"games.png", kGames, "ДРУГИЕ ИГРЫ", Look::Normal, false},
        {"games_over.png", kGames, "ДРУГИЕ ИГРЫ", Look::Hover, false},
        {"site.png", kSite, "НАШ САЙТ", Look::Normal, false},
        {"site_over.png", kSite, "НАШ САЙТ", Look::Hover, false},
        {"exit.png", kExit, "ВЫХОД", Look::Normal, false},
        {"exit_over.png", kExit, "ВЫХОД", Look::Hover, false},
        {"exit_off.png", kExit, "ВЫХОД", Look::Disabled, true},
    };
    // Each button is drawn from its own origin at the size of its rectangle; x and y matter only
    // for the config.
    for (const Pic& p : pics)
        write_png(dir + "/" + p.file, p.at.w, p.at.h,
                  [&](cairo_t* cr) { big_button(cr, p.at.w, p.at.h, p.label, p.look, p.socket); });
    write_file(dir + "/games.url", shortcut("https://example.com/games"));
    write_file(dir + "/site.url", shortcut("https://example.com/"));

    // Two action buttons, then the exit button; a five-second countdown in gold, 26 px.
    std::string cfg;
    // Lines carry no keys, so their order is their only meaning. Each button's block repeats its
    // rectangle once per picture and then names the pictures: two for the action buttons, three
    // for exit.
    auto add = [&](const std::string& l) { cfg += l + "\n"; };
    add("3");
    add("wdata/back.png");
    add(place(kGames));
    add(place(kGames));
    add("wdata/games.png");
    add("wdata/games_over.png");
    add("wdata/games.url");
    add(place(kSite));
    add(place(kSite));
    add("wdata/site.png");
    add("wdata/site_over.png");
    add("wdata/site.url");
    add(place(kExit));
    add(place(kExit));
    add(place(kExit));
    add("wdata/exit.png");
    add("wdata/exit_over.png");
    add("wdata/exit_off.png");
    add(std::to_string(kCountX) + " " + std::to_string(kCountY));
    add("5");
    add("255 207 90");
    add("TRUE");
    add("26");
    write_file(dir + "/config.ini", cfg);
}

// These go into the game directory itself, apart from the exit screen's own copies in wdata.
void write_shortcuts(const std::string& game_dir)
{
    write_file(game_dir + "/website.url", shortcut("https://example.com/"));
    write_file(game_dir + "/moregames.url", shortcut("https://example.com/games"));
}

} // namespace gen
