/*
 * Draws UTF-8 screen texts through SDL and renders code page 1251 texts into plain memory, both
 * from font files found by fontconfig. A face name becomes a file in ResolveFontFile and an opened
 * font in OpenFace; from there the two classes part. TOmegaFont borrows fonts from a cache shared
 * by its instances and keeps rendered texts as white textures, tinted at each draw.
 * TSystemFontRaster owns one font of its own, so its underline and hinting settings do not reach
 * the shared ones. The static caches have no lock, so calls belong on one thread.
 */
#include "platform/OmegaFont.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/OmegaScreen.h"
#include "platform/Text.h"

// ---- Face resolution ----

namespace {

using text::AsciiLower;

// Faces the game asks for, in the order to try on this system. Each has the
// Cyrillic letters the Russian texts need.
std::vector<std::string> Candidates(const std::string& face)
{
    const std::string f = AsciiLower(face);
    std::vector<std::string> list;
    if (f == "arial")
        list = {"Liberation Sans", "Arimo", "DejaVu Sans"};
    else if (f == "verdana")
        list = {"DejaVu Sans", "Liberation Sans"};
    else if (f == "tahoma")
        list = {"DejaVu Sans", "Liberation Sans"};
    else
        list = {face};
    // Added behind the wanted faces, without repeats: "Verdana" ends up as DejaVu Sans, Liberation
    // Sans, Noto Sans, FreeSans. A face not listed above is tried under its own name first.
    for (const char* fallback : {"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"})
        if (std::find(list.begin(), list.end(), fallback) == list.end())
            list.emplace_back(fallback);
    return list;
}

bool FontconfigReady()
{
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

// fontconfig's file for one family, only when it really is that family and
// covers Cyrillic; empty otherwise.
std::string MatchFamily(const std::string& family, bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: they apply the user's configuration and
    // fill in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return "";
    std::string file;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    FcCharSet* charset = nullptr;
    // FcFontMatch returns the nearest font it has, whatever its family, so the name is compared
    // again. Without this a substitute could be taken for the first candidate and the later ones
    // never be tried.
    const bool sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                            AsciiLower(reinterpret_cast<const char*>(matchedFamily)) == AsciiLower(family);
    const bool cyrillic = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                          FcCharSetHasChar(charset, 0x042F) && FcCharSetHasChar(charset, 0x0451);
    if (sameFamily && cyrillic && FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch)
        file = reinterpret_cast<const char*>(matchedFile);
    // The strings and the character set belong to match, so file had to be copied out before this.
    FcPatternDestroy(match);
    return file;
}

} // namespace

// Tries the candidates in order and keeps the first that MatchFamily accepts. The result is cached
// under the lower-case face with its bold and italic flags; a failure is cached too, as an empty
// string, so the search and its message happen once for each key.
std::string ResolveFontFile(const std::string& face, bool bold, bool italic)
{
    static std::map<std::tuple<std::string, bool, bool>, std::string> cache;
    const auto key = std::make_tuple(AsciiLower(face), bold, italic);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::string file;
    if (FontconfigReady())
        for (const std::string& family : Candidates(face)) {
            file = MatchFamily(family, bold, italic);
            if (!file.empty())
                break;
        }
    if (file.empty())
        std::fprintf(stderr, "Kestrun: no installed font for \"%s\" with Cyrillic letters\n", face.c_str());
    cache[key] = file;
    return file;
}

namespace {

bool TtfReady()
{
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "Kestrun: cannot start the font renderer: %s\n", TTF_GetError());
        return false;
    }
    return true;
}

// An opened face at a size; synthetic bold or italic when the file lacks it.
TTF_Font* OpenFace(const std::string& face, int size, unsigned dpi, bool bold, bool italic)
{
    if (!TtfReady() || size <= 0)
        return nullptr;
    const std::string file = ResolveFontFile(face, bold, italic);
    if (file.empty())
        return nullptr;
    TTF_Font* font = TTF_OpenFontDPI(file.c_str(), size, dpi, dpi);
    if (!font) {
        std::fprintf(stderr, "Kestrun: cannot open the font \"%s\": %s\n", file.c_str(), TTF_GetError());
        return nullptr;
    }
    // A style is faked only where the file's own style name lacks it. If bold is wanted and the
    // file says "Bold", nothing is added, else the strokes would be thickened twice; if it says
    // "Book", TTF_STYLE_BOLD is set. Slanted faces may call themselves italic or oblique, so both
    // names count.
    int style = TTF_STYLE_NORMAL;
    const char* styleName = TTF_FontFaceStyleName(font);
    const std::string faceStyle = styleName ? AsciiLower(styleName) : "";
    if (bold && faceStyle.find("bold") == std::string::npos)
        style |= TTF_STYLE_BOLD;
    if (italic && faceStyle.find("italic") == std::string::npos && faceStyle.find("oblique") == std::string::npos)
        style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, style);
    return font;
}

// Opened fonts are shared by every TOmegaFont of the run, and closed at its end.
struct TSharedFaces {
    // The font's address is part of the key in TImpl::Texts, so a font must stay open while texts
    // made from it are cached.
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> Faces;
    ~TSharedFaces()
    {
        for (auto& [key, font] : Faces)
            if (font)
                TTF_CloseFont(font);
    }
};

// Finds or opens a font by lower-case face, size and bold. A null from OpenFace is stored as well,
// so a face that failed once stays missing for the run and is not tried again on each draw.
TTF_Font* SharedFace(const std::string& face, int size, bool bold)
{
    static TSharedFaces shared;
    const auto key = std::make_tuple(AsciiLower(face), size, bold);
    if (auto it = shared.Faces.find(key); it != shared.Faces.end())
        return it->second;
    // Points at 96 dpi: size 12 gives an em of 16 pixels (12 * 96 / 72).
    TTF_Font* font = OpenFace(face, size, 96, bold, false);
    shared.Faces[key] = font;
    return font;
}

} // namespace

// ---- TOmegaFont ----

// Texts are rendered whole (kerning as the face gives it) and kept side by
// side in one atlas texture, so that a frame's texts draw from one texture:
// on accelerated renderers each change of texture between draws costs more
// than the draw itself. A text too big for the atlas gets a texture of its own.
struct TOmegaFont::TImpl {
    // One rendered text. Atlas entries only borrow Texture; entries with Own set are the ones
    // whose texture must be destroyed with them. An entry is stored only when its texture exists.
    struct TEntry {
        SDL_Texture* Texture = nullptr;   // the atlas, or the text's own
        SDL_Rect Source{0, 0, 0, 0};
        bool Own = false;
        unsigned long long LastUse = 0;
    };
    using TKey = std::pair<TTF_Font*, std::string>;
    std::map<TKey, TEntry> Texts;
    // The texts that have their own texture: at most this many, least recently drawn go first.
    static constexpr size_t OwnCapacity = 16;
    static constexpr int AtlasW0 = 1024, AtlasH0 = 512;
    static constexpr int Gap = 2;   // transparent pixels between texts: scaled draws do not bleed
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Atlas = nullptr;
    int AtlasW = 0, AtlasH = 0;
    // The atlas fills in rows: ShelfX is the next free column, ShelfY the top of the current row
    // and ShelfH the height of its tallest text so far, gap included.
    int ShelfX = 0, ShelfY = 0, ShelfH = 0;   // where the next text goes
    unsigned long long Clock = 0;

    ~TImpl() { Flush(); }
    void Flush()
    {
        for (auto& [key, e] : Texts)
            if (e.Own && e.Texture)
                SDL_DestroyTexture(e.Texture);
        Texts.clear();
        if (Atlas)
            SDL_DestroyTexture(Atlas);
        Atlas = nullptr;
        ShelfX = ShelfY = ShelfH = 0;
    }
    // Forgets the atlas's texts and starts filling it again from the top.
    void RestartAtlas()
    {
        // Texts with their own texture do not depend on the atlas and stay. The atlas texture is
        // kept too; only the entries pointing into it are dropped, because their places are about
        // to be overwritten.
        for (auto it = Texts.begin(); it != Texts.end();)
            it = it->second.Own ? std::next(it) : Texts.erase(it);
        ShelfX = ShelfY = ShelfH = 0;
    }
    bool MakeAtlas()
    {
        SDL_RendererInfo info;
        int w = AtlasW0, h = AtlasH0;
        if (SDL_GetRendererInfo(Renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0) {
            w = std::min(w, info.max_texture_width);
            h = std::min(h, info.max_texture_height);
        }
        Atlas = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!Atlas)
            return false;
        AtlasW = w;
        AtlasH = h;
        // A new texture has undefined content, so it is filled with transparent black before the
        // first text goes in. w * 4 is the row length in bytes, at four bytes a pixel.
        const std::vector<uint32_t> clear(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        SDL_UpdateTexture(Atlas, nullptr, clear.data(), w * 4);
        SDL_SetTextureBlendMode(Atlas, SDL_BLENDMODE_BLEND);
        return true;
    }
    // A place for a w x h text in the atlas; false when it is too big for it.
    bool Place(int w, int h, SDL_Rect& at)
    {
        // Checked first, so that a text that even an empty atlas could not hold does not wipe the
        // others for nothing.
        if (w + Gap > AtlasW || h + Gap > AtlasH)
            return false;
        // In an atlas 1024 wide with ShelfX at 900, a text 200 wide needs 900 + 200 + 2 = 1102, so
        // it starts a new row below the tallest text of this one.
        if (ShelfX + w + Gap > AtlasW) {   // on to the next shelf
            ShelfY += ShelfH;
            ShelfX = ShelfH = 0;
        }
        if (ShelfY + h + Gap > AtlasH) {   // full: start again with the texts drawn from now on
            RestartAtlas();
        }
        at = SDL_Rect{ShelfX, ShelfY, w, h};
        ShelfX += w + Gap;
        ShelfH = std::max(ShelfH, h + Gap);
        return true;
    }
    void TrimOwn()
    {
        size_t own = 0;
        for (const auto& [key, e] : Texts)
            own += e.Own ? 1 : 0;
        // Get has just given the newest entry the highest LastUse, so it is not the one removed
        // and the pointer Get returns stays valid.
        while (own > OwnCapacity) {
            auto oldest = Texts.end();
            for (auto it = Texts.begin(); it != Texts.end(); ++it)
                if (it->second.Own && (oldest == Texts.end() || it->second.LastUse < oldest->second.LastUse))
                    oldest = it;
            SDL_DestroyTexture(oldest->second.Texture);
            Texts.erase(oldest);
            --own;
        }
    }
    // Returns the cached entry of a text, rendering it on first use; null when the text cannot be
    // rendered or no texture can be made. Use the pointer before the next Get, which may drop
    // entries.
    TEntry* Get(SDL_Renderer* renderer, TTF_Font* font, const std::string& text)
    {
        // Textures belong to the renderer that made them, so another renderer starts with an empty
        // cache.
        if (renderer != Renderer) {
            Flush();
            Renderer = renderer;
        }
        TKey key{font, text};
        if (auto it = Texts.find(key); it != Texts.end()) {
            it->second.LastUse = ++Clock;
            return &it->second;
        }
        // White, so that one texture serves every colour: TextOut tints it.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered)
            return nullptr;
        SDL_Surface* surface = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                                   ? rendered
                                   : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        if (surface != rendered)
            SDL_FreeSurface(rendered);
        if (!surface)
            return nullptr;
        TEntry entry;
        entry.LastUse = ++Clock;
        SDL_Rect at;
        // Place may drop every atlas entry, so the new one is added to Texts only after it. A text
        // that does not fit, or whose upload fails, falls back to a texture of its own.
        if ((Atlas || MakeAtlas()) && Place(surface->w, surface->h, at) &&
            SDL_UpdateTexture(Atlas, &at, surface->pixels, surface->pitch) == 0) {
            entry.Texture = Atlas;
            entry.Source = at;
        } else {
            entry.Texture = SDL_CreateTextureFromSurface(renderer, surface);
            entry.Source = SDL_Rect{0, 0, surface->w, surface->h};
            entry.Own = true;
            if (entry.Texture)
                SDL_SetTextureBlendMode(entry.Texture, SDL_BLENDMODE_BLEND);
        }
        SDL_FreeSurface(surface);
        if (!entry.Texture)
            return nullptr;
        TEntry* result = &(Texts[std::move(key)] = entry);
        if (entry.Own)
            TrimOwn();   // the newest stays
        return result;
    }
};

TOmegaFont::TOmegaFont(TOmegaScreen& screen) : Screen(screen), FImpl(std::make_unique<TImpl>()) {}

TOmegaFont::~TOmegaFont() = default;

void TOmegaFont::SetFont(const std::string& face, int size, bool bold)
{
    Face = face;
    Size = size;
    Bold = bold;
}

void TOmegaFont::SetColor(int r, int g, int b, int a)
{
    Red = r;
    Green = g;
    Blue = b;
    Alpha = a;
}

void TOmegaFont::Set(const std::string& face, int size, bool bold, int r, int g, int b)
{
    SetFont(face, size, bold);
    SetColor(r, g, b);
}

void TOmegaFont::TextOut(int x, int y, const std::string& text)
{
    SDL_Renderer* renderer = Screen.Renderer();
    TTF_Font* font = SharedFace(Face, Size, Bold);
    if (!Screen.Drawing() || !font || text.empty())
        return;
    TImpl::TEntry* e = FImpl->Get(renderer, font, text);
    if (!e)
        return;
    // Texts in the atlas share one texture, so colour and alpha are set before every draw; what
    // the last text left would otherwise tint this one. Clamping keeps large values from wrapping
    // in the 8-bit cast: 300 becomes 255, not 44.
    SDL_SetTextureColorMod(e->Texture, static_cast<Uint8>(std::clamp(Red, 0, 255)),
                           static_cast<Uint8>(std::clamp(Green, 0, 255)), static_cast<Uint8>(std::clamp(Blue, 0, 255)));
    SDL_SetTextureAlphaMod(e->Texture, static_cast<Uint8>(std::clamp(Alpha, 0, 255)));
    Screen.BindFrame();
    Screen.PrepareTexture(e->Texture);
    const SDL_Rect dst{x, y, e->Source.w, e->Source.h};
    SDL_RenderCopy(renderer, e->Texture, &e->Source, &dst);
}

int TOmegaFont::TextWidth(const std::string& text)
{
    TTF_Font* font = SharedFace(Face, Size, Bold);
    int w = 0, h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

int TOmegaFont::TextHeight(const std::string& /*text*/)
{
    TTF_Font* font = SharedFace(Face, Size, Bold);
    return font ? TTF_FontHeight(font) : 0;
}

// ---- TSystemFontRaster ----

struct TSystemFontRaster::TImpl {
    TTF_Font* Font = nullptr;
    bool Antialias = true;
    ~TImpl()
    {
        if (Font)
            TTF_CloseFont(Font);
    }
};

TSystemFontRaster::TSystemFontRaster() : FImpl(std::make_unique<TImpl>()) {}

TSystemFontRaster::~TSystemFontRaster() = default;

bool TSystemFontRaster::Create(const std::string& face, int pixelHeight, bool bold, bool italic, bool underline,
                               bool strikeOut, bool antialias)
{
    // The old font goes first, so after a failed Create there is none: Extent then gives 0 and
    // DrawText draws nothing.
    if (FImpl->Font) {
        TTF_CloseFont(FImpl->Font);
        FImpl->Font = nullptr;
    }
    // At 72 dpi a size in points is a size in pixels: the em is pixelHeight tall.
    TTF_Font* font = OpenFace(face, pixelHeight, 72, bold, italic);
    if (!font)
        return false;
    // Read back, not started afresh, to keep a bold or italic that OpenFace had to fake.
    int style = TTF_GetFontStyle(font);
    if (underline)
        style |= TTF_STYLE_UNDERLINE;
    if (strikeOut)
        style |= TTF_STYLE_STRIKETHROUGH;
    TTF_SetFontStyle(font, style);
    if (!antialias)
        TTF_SetFontHinting(font, TTF_HINTING_MONO);
    FImpl->Font = font;
    FImpl->Antialias = antialias;
    return true;
}

void TSystemFontRaster::Extent(const std::string& cp1251, int& cx, int& cy)
{
    cx = cy = 0;
    if (!FImpl->Font)
        return;
    cy = TTF_FontHeight(FImpl->Font);
    if (cp1251.empty())
        return;
    const std::string utf8 = text::Cp1251ToUtf8(cp1251);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(FImpl->Font, utf8.c_str(), &w, &h) == 0)
        cx = w;
}

// Renders the text as one 8-bit surface and copies it in at x, y, clipped against the buffer on
// all four sides. The whole rectangle is written, background included, so it covers what was there
// before.
void TSystemFontRaster::DrawText(uint32_t* pixels, int w, int h, int x, int y, const std::string& cp1251)
{
    if (!FImpl->Font || !pixels || cp1251.empty())
        return;
    const std::string utf8 = text::Cp1251ToUtf8(cp1251);
    const SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
    SDL_Surface* glyphs = FImpl->Antialias ? TTF_RenderUTF8_Shaded(FImpl->Font, utf8.c_str(), white, black)
                                           : TTF_RenderUTF8_Solid(FImpl->Font, utf8.c_str(), white);
    if (!glyphs)
        return;
    // Both render to 8-bit surfaces whose palette index grows with the coverage;
    // the palette's colour gives the coverage as a grey level.
    const SDL_Palette* palette = glyphs->format->palette;
    SDL_LockSurface(glyphs);
    for (int row = 0; row < glyphs->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= h)
            continue;
        const auto* src = static_cast<const uint8_t*>(glyphs->pixels) + row * glyphs->pitch;
        uint32_t* dst = pixels + static_cast<size_t>(ty) * static_cast<size_t>(w);
        for (int col = 0; col < glyphs->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= w)
                continue;
            uint8_t v = src[col];
            if (palette && v < palette->ncolors) {
                const SDL_Color c = palette->colors[v];
                // The shaded palette runs from black to white, so one channel is enough to read
                // the coverage; the solid one has only background 0 and the text, which become 0
                // and 255.
                v = FImpl->Antialias ? c.b : (v != 0 ? 255 : 0);
            }
            // Coverage repeated in all three colours with full alpha: 128 gives 0xFF808080.
            dst[tx] = 0xFF000000u | (uint32_t(v) << 16) | (uint32_t(v) << 8) | v;
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
}
