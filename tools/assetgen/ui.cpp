// Interface pieces: buttons, panels, fields and text blocks.
#include "art.hpp"

#include <cmath>
#include <sstream>

namespace gen {

namespace {

// Lays a white sheen over the upper half of a rounded shape. The clip keeps it inside the outline,
// and the slightly smaller second rectangle leaves a rim of the base colour showing.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r)
{
    Saved keep(cr);
    rounded_rect(cr, x, y, w, h, r);
    cairo_clip(cr);
    linear(cr, 0, y, 0, y + h * 0.55, {{0, {1, 1, 1}, 0.55}, {1, {1, 1, 1}, 0.04}});
    rounded_rect(cr, x + 2, y + 1.5, w - 4, h * 0.5, r * 0.8);
    cairo_fill(cr);
}

} // namespace

void dialog_button(cairo_t* cr, int w, int h, const std::string& label, Look look, double font_size)
{
    // The margin of 1.5 leaves room for the outer half of the 1.6 wide outline. A radius of half
    // the height makes the ends full half circles.
    double x = 1.5, y = 1.5, bw = w - 3, bh = h - 3, r = bh / 2;
    // The glow has to be painted first, so that the button's body covers its middle and only the
    // halo remains visible.
    if (look == Look::Hover) {
        glow(cr, w, h, [&](cairo_t* c) { rounded_rect(c, x + 1, y + 1, bw - 2, bh - 2, r); cairo_fill(c); }, 4,
             hex(0xfff0a0), 0.9);
    }
    rounded_rect(cr, x, y, bw, bh, r);
    switch (look) {
    case Look::Normal:
        linear(cr, 0, y, 0, y + bh, {{0, hex(0xffbb4d)}, {0.5, hex(0xff8a1e)}, {1, hex(0xc9480a)}});
        break;
    case Look::Hover:
        linear(cr, 0, y, 0, y + bh, {{0, hex(0xfff08a)}, {0.5, hex(0xffc234)}, {1, hex(0xf07a12)}});
        break;
    case Look::Disabled:
        linear(cr, 0, y, 0, y + bh, {{0, hex(0xc9c6c0)}, {0.5, hex(0xa9a59e)}, {1, hex(0x85817a)}});
        break;
    }
    // Preserving the path lets the outline below follow the same shape without building it again.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    source(cr, look == Look::Disabled ? hex(0x5c5954) : hex(0x6b2a05));
    cairo_stroke(cr);
    gloss(cr, x, y, bw, bh, r);

    TextStyle st;
    st.font = {kSans, font_size, true};
    if (look == Look::Disabled) {
        st.fill = hex(0xe9e6e0);
        st.outline = 1.2;
        st.outline_color = hex(0x77736c);
    } else {
        st.fill = {1, 1, 1};
        st.outline = 1.8;
        st.outline_color = look == Look::Hover ? hex(0x8a3a04) : hex(0x6b2a05);
        st.shadow = 1.2;
        st.shadow_alpha = 0.35;
    }
    // Long labels shrink to fit.
    double tw = text_width(cr, st.font, label);
    // Text width grows in proportion to font size, so one scaling is enough. On a button 120 wide
    // the limit is 117 - 14 = 103, and a label measuring 206 gets half the font size.
    if (tw > bw - 14)
        st.font.size *= (bw - 14) / tw;
    text(cr, label, w / 2.0, h / 2.0, Align::Center, st);
}

void menu_button(cairo_t* cr, int w, int h, const std::string& label, Look look)
{
    const double s = 12;  // slant
    // A parallelogram whose top edge is shifted right by s. With w = 200, h = 40 and inset 2 the
    // corners are (14, 2), (198, 2), (186, 38) and (2, 38).
    auto shape = [&](cairo_t* c, double inset) {
        polygon(c, {{s + inset, inset}, {w - inset, inset}, {w - s - inset, h - inset}, {inset, h - inset}});
    };
    drop_shadow(cr, w, h, [&](cairo_t* c) { shape(c, 3); cairo_fill(c); }, 2, 2, 3, 0.55);
    shape(cr, 2);
    if (look == Look::Hover)
        linear(cr, 0, 2, 0, h - 2, {{0, hex(0xffe27a)}, {0.45, hex(0xffa52a)}, {1, hex(0xd9530c)}});
    else
        linear(cr, 0, 2, 0, h - 2, {{0, hex(0x3a4f96)}, {0.5, hex(0x1f2c62)}, {1, hex(0x111838)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    linear(cr, 0, 0, 0, h, {{0, hex(0xffe9a0)}, {1, hex(0xc27a1c)}});
    cairo_stroke(cr);
    {
        Saved keep(cr);
        // The border is 2 wide around inset 2, so clipping at 3 keeps the sheen off the gold along
        // the top and bottom.
        shape(cr, 3);
        cairo_clip(cr);
        linear(cr, 0, 0, 0, h * 0.5, {{0, {1, 1, 1}, 0.35}, {1, {1, 1, 1}, 0.0}});
        cairo_rectangle(cr, 0, 0, w, h * 0.5);
        cairo_fill(cr);
    }
    // A chevron marks the button's start.
    double cx = 22, cy = h / 2.0;
    polygon(cr, {{cx - 5, cy - 7}, {cx + 4, cy}, {cx - 5, cy + 7}});
    source(cr, look == Look::Hover ? hex(0x3a1604) : pal::kOrange);
    cairo_fill(cr);

    TextStyle st;
    st.font = {kSans, 17, true};
    st.fill = {1, 1, 1};
    st.outline = 2;
    st.outline_color = look == Look::Hover ? hex(0x7a2e04) : hex(0x0a0f26);
    st.shadow = 1.5;
    double tw = text_width(cr, st.font, label);
    // 56 pixels are kept free for the slants and the chevron, and the centre moves 13 to the
    // right. With w = 200 a label at the limit runs from 41 to 185, clear of the chevron, which
    // ends at 26.
    if (tw > w - 56)
        st.font.size *= (w - 56) / tw;
    text(cr, label, (w + 26) / 2.0, h / 2.0, Align::Center, st);
}

// dir counts quarter turns clockwise from up: 0 up, 1 right, 2 down, 3 left.
void arrow_button(cairo_t* cr, int w, int h, int dir, Look look)
{
    double r = std::min(w, h) * 0.28;
    rounded_rect(cr, 1, 1, w - 2, h - 2, r);
    switch (look) {
    case Look::Normal:
        linear(cr, 0, 0, 0, h, {{0, hex(0xffbb4d)}, {0.5, hex(0xff8a1e)}, {1, hex(0xc9480a)}});
        break;
    case Look::Hover:
        linear(cr, 0, 0, 0, h, {{0, hex(0xfff08a)}, {0.5, hex(0xffc234)}, {1, hex(0xf07a12)}});
        break;
    case Look::Disabled:
        linear(cr, 0, 0, 0, h, {{0, hex(0xc9c6c0)}, {1, hex(0x85817a)}});
        break;
    }
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.4);
    source(cr, look == Look::Disabled ? hex(0x5c5954) : hex(0x6b2a05));
    cairo_stroke(cr);
    gloss(cr, 1, 1, w - 2, h - 2, r);

    Saved keep(cr);
    // The origin moves to the button's centre before the turn, so the triangle can be described
    // once, pointing up, and rotates about the middle.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, dir * M_PI / 2);
    double a = std::min(w, h) * 0.3;
    polygon(cr, {{0, -a}, {a * 1.05, a * 0.6}, {-a * 1.05, a * 0.6}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.6);
    source(cr, look == Look::Disabled ? hex(0x77736c) : hex(0x6b2a05));
    // The outline is stroked before the fill, which then covers its inner half. Only the outer 0.8
    // remains, and the arrow keeps its full size.
    cairo_stroke_preserve(cr);
    source(cr, look == Look::Disabled ? hex(0xe9e6e0) : hex(0xffffff));
    cairo_fill(cr);
}

// Draws from the outside in: frame, rivets, cream area, then the caption on top. inner_top sets
// where the cream area starts and caption_y is the vertical centre of the caption. The font size
// is only an upper limit, as wide captions shrink.
void dialog_panel(cairo_t* cr, int w, int h, const std::string& caption, double inner_top, double caption_y,
                  double caption_size)
{
    const double r = 20;
    // Outer frame: dark blue metal with a gold rim.
    rounded_rect(cr, 2, 2, w - 4, h - 4, r);
    linear(cr, 0, 0, 0, h, {{0, hex(0x34468a)}, {0.18, hex(0x1d2858)}, {1, hex(0x0f1532)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    linear(cr, 0, 0, w * 0.4, h, {{0, hex(0xfff0b0)}, {0.45, pal::kGold}, {1, pal::kGoldDark}});
    cairo_stroke(cr);
    rounded_rect(cr, 6, 6, w - 12, h - 12, r - 4);
    cairo_set_line_width(cr, 1);
    source(cr, {1, 1, 1}, 0.18);
    cairo_stroke(cr);

    // Rivets in the corners.
    for (auto [x, y] : {std::pair{16.0, 16.0}, {w - 16.0, 16.0}, {16.0, h - 8.0}, {w - 16.0, h - 8.0}}) {
        if (y > h - 10)
            continue;
        ellipse(cr, x, y, 3.2, 3.2);
        radial2(cr, x - 1, y - 1, 0.3, x, y, 3.2, {{0, hex(0xfff3c0)}, {1, pal::kGoldDark}});
        cairo_fill(cr);
    }

    // Inner cream area, sunken.
    const Box in{kPanelInner.x, inner_top, kPanelInner.w, kPanelInner.y + kPanelInner.h - inner_top};
    // The left edge, width and bottom come from kPanelInner and not from w and h; only the top
    // varies. Moving inner_top down by 10 makes the area 10 shorter.
    rounded_rect(cr, in.x, in.y, in.w, in.h, 12);
    linear(cr, 0, in.y, 0, in.y + in.h, {{0, pal::kCream}, {1, pal::kCreamDark}});
    cairo_fill(cr);
    {
        Saved keep(cr);
        rounded_rect(cr, in.x, in.y, in.w, in.h, 12);
        cairo_clip(cr);
        // A shadow fading out over 10 pixels under the top edge makes the area look sunken. The
        // clip keeps it within the rounded corners.
        linear(cr, 0, in.y, 0, in.y + 10, {{0, {0, 0, 0}, 0.28}, {1, {0, 0, 0}, 0}});
        cairo_rectangle(cr, in.x, in.y, in.w, 10);
        cairo_fill(cr);
    }
    // The border is drawn after the clipped block, otherwise the outer half of its line would be
    // cut away.
    rounded_rect(cr, in.x, in.y, in.w, in.h, 12);
    cairo_set_line_width(cr, 1.5);
    source(cr, hex(0x0a0f26), 0.8);
    cairo_stroke(cr);

    TextStyle st;
    st.font = {kSans, caption_size, true};
    st.gradient = true;
    st.fill = hex(0xfff6c8);
    st.fill2 = hex(0xffb83a);
    st.outline = 2.2;
    st.outline_color = hex(0x0a0f26);
    st.shadow = 2;
    double tw = text_width(cr, st.font, caption);
    if (tw > w - 60)
        st.font.size *= (w - 60) / tw;
    text(cr, caption, w / 2.0, caption_y, Align::Center, st);
}

void inset_field(cairo_t* cr, double x, double y, double w, double h, double r)
{
    rounded_rect(cr, x, y, w, h, r);
    linear(cr, 0, y, 0, y + h, {{0, hex(0xe4e8f2)}, {0.25, hex(0xffffff)}, {1, hex(0xf4f6fb)}});
    cairo_fill(cr);
    {
        Saved keep(cr);
        rounded_rect(cr, x, y, w, h, r);
        cairo_clip(cr);
        // The same sunken effect as in dialog_panel, over 6 pixels.
        linear(cr, 0, y, 0, y + 6, {{0, {0.05, 0.08, 0.2}, 0.35}, {1, {0, 0, 0}, 0}});
        cairo_rectangle(cr, x, y, w, 6);
        cairo_fill(cr);
    }
    // The half-pixel shift centres the line on pixels when x and y are whole numbers, so it stays
    // crisp.
    rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    cairo_set_line_width(cr, 1.2);
    source(cr, hex(0x3a4584));
    cairo_stroke(cr);
}

// Breaks text greedily into lines and returns the y just below the last one, so that callers can
// stack blocks. Newlines in s force a break, but a blank line takes no height, and an empty string
// returns y unchanged. At size 14 with line_gap 1.3, three lines advance y by 54.6.
double paragraph(cairo_t* cr, const std::string& s, double x, double y, double width, const Font& f, Rgb color,
                 double line_gap, Align align)
{
    TextStyle st;
    st.font = f;
    st.fill = color;
    double line_h = f.size * line_gap;
    std::istringstream lines(s);
    std::string para;
    while (std::getline(lines, para)) {
        std::istringstream words(para);
        std::string word, line;
        // Draws the collected line, moves y down and empties the buffer. It changes y and line by
        // reference, so the wrapping loop relies on it for its position.
        auto flush = [&] {
            double lx = align == Align::Center ? x + width / 2 : (align == Align::Right ? x + width : x);
            text(cr, line, lx, y + line_h / 2, align, st);
            y += line_h;
            line.clear();
        };
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            // The test for an empty line lets a word wider than the column stand alone and
            // overflow, instead of flushing a line with nothing in it.
            if (!line.empty() && text_width(cr, f, candidate) > width)
                flush(), line = word;
            else
                line = candidate;
        }
        if (!line.empty())
            flush();
    }
    return y;
}

void key_cap(cairo_t* cr, double x, double y, double w, double h, const std::string& label)
{
    // The darker base reaches 3 pixels below the face drawn next, and that strip looks like the
    // key's front side.
    rounded_rect(cr, x, y + 2, w, h - 2, 4);
    source(cr, hex(0x5b6078));
    cairo_fill(cr);
    rounded_rect(cr, x, y, w, h - 3, 4);
    linear(cr, 0, y, 0, y + h, {{0, hex(0xffffff)}, {1, hex(0xc9cedc)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    source(cr, hex(0x5b6078));
    cairo_stroke(cr);
    TextStyle st;
    // A single arrow reads better large.
    bool symbol = label.size() <= 3 && static_cast<unsigned char>(label[0]) >= 0x80;
    // A label counts as a symbol if it has at most 3 bytes and starts with a non-ASCII one, as a
    // UTF-8 arrow does. At h = 20 it gets size 14.4 instead of 10. An empty label is allowed: its
    // index 0 reads the terminating zero.
    st.font = {kSans, h * (symbol ? 0.72 : 0.5), true};
    st.fill = pal::kInk;
    double tw = text_width(cr, st.font, label);
    if (tw > w - 6)
        st.font.size *= (w - 6) / tw;
    // Centred on the raised face, which is h - 3 high, and not on the whole key.
    text(cr, label, x + w / 2, y + (h - 3) / 2, Align::Center, st);
}

} // namespace gen
