#include "platform/OmegaFont.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <tuple>

#include "platform/OmegaScreen.h"
#include "platform/Text.h"

// ---- Face resolution ----

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Faces the game asks for, in the order to try on this system. Each has the
// Cyrillic letters the Russian texts need.
std::vector<std::string> Candidates(const std::string& face)
{
    const std::string f = Lower(face);
    std::vector<std::string> list;
    if (f == "arial")
        list = {"Liberation Sans", "Arimo", "DejaVu Sans"};
    else if (f == "verdana")
        list = {"DejaVu Sans", "Liberation Sans"};
    else if (f == "tahoma")
        list = {"DejaVu Sans", "Liberation Sans"};
    else
        list = {face};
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
    const bool sameFamily = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                            Lower(reinterpret_cast<const char*>(matchedFamily)) == Lower(family);
    const bool cyrillic = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                          FcCharSetHasChar(charset, 0x042F) && FcCharSetHasChar(charset, 0x0451);
    if (sameFamily && cyrillic && FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch)
        file = reinterpret_cast<const char*>(matchedFile);
    FcPatternDestroy(match);
    return file;
}

} // namespace

std::string ResolveFontFile(const std::string& face, bool bold, bool italic)
{
    static std::map<std::tuple<std::string, bool, bool>, std::string> cache;
    const auto key = std::make_tuple(Lower(face), bold, italic);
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
    int style = TTF_STYLE_NORMAL;
    const char* styleName = TTF_FontFaceStyleName(font);
    const std::string faceStyle = styleName ? Lower(styleName) : "";
    if (bold && faceStyle.find("bold") == std::string::npos)
        style |= TTF_STYLE_BOLD;
    if (italic && faceStyle.find("italic") == std::string::npos && faceStyle.find("oblique") == std::string::npos)
        style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, style);
    return font;
}

// Opened fonts are shared by every TOmegaFont of the run, and closed at its end.
struct TSharedFaces {
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> Faces;
    ~TSharedFaces()
    {
        for (auto& [key, font] : Faces)
            if (font)
                TTF_CloseFont(font);
    }
};

TTF_Font* SharedFace(const std::string& face, int size, bool bold)
{
    static TSharedFaces shared;
    const auto key = std::make_tuple(Lower(face), size, bold);
    if (auto it = shared.Faces.find(key); it != shared.Faces.end())
        return it->second;
    TTF_Font* font = OpenFace(face, size, 96, bold, false);
    shared.Faces[key] = font;
    return font;
}

} // namespace

// ---- TOmegaFont ----

struct TOmegaFont::TImpl {
    struct TEntry {
        std::string Text;
        TTF_Font* Font = nullptr;
        SDL_Texture* Texture = nullptr;
        int W = 0, H = 0;
    };
    // The texts drawn lately, most recent first: the same texts every frame cost no rendering.
    std::list<TEntry> Recent;
    static constexpr size_t Capacity = 48;
    SDL_Renderer* Renderer = nullptr;

    ~TImpl() { Flush(); }
    void Flush()
    {
        for (TEntry& e : Recent)
            if (e.Texture)
                SDL_DestroyTexture(e.Texture);
        Recent.clear();
    }
    TEntry* Get(SDL_Renderer* renderer, TTF_Font* font, const std::string& text)
    {
        if (renderer != Renderer) {
            Flush();
            Renderer = renderer;
        }
        for (auto it = Recent.begin(); it != Recent.end(); ++it)
            if (it->Font == font && it->Text == text) {
                Recent.splice(Recent.begin(), Recent, it);
                return &Recent.front();
            }
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface)
            return nullptr;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        TEntry entry{text, font, texture, surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (!texture)
            return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        Recent.push_front(entry);
        while (Recent.size() > Capacity) {
            if (Recent.back().Texture)
                SDL_DestroyTexture(Recent.back().Texture);
            Recent.pop_back();
        }
        return &Recent.front();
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
    if (!renderer || !font || text.empty())
        return;
    TImpl::TEntry* e = FImpl->Get(renderer, font, text);
    if (!e)
        return;
    SDL_SetTextureColorMod(e->Texture, static_cast<Uint8>(std::clamp(Red, 0, 255)),
                           static_cast<Uint8>(std::clamp(Green, 0, 255)), static_cast<Uint8>(std::clamp(Blue, 0, 255)));
    SDL_SetTextureAlphaMod(e->Texture, static_cast<Uint8>(std::clamp(Alpha, 0, 255)));
    Screen.BindFrame();
    Screen.PrepareTexture(e->Texture);
    const SDL_Rect dst{x, y, e->W, e->H};
    SDL_RenderCopy(renderer, e->Texture, nullptr, &dst);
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
    if (FImpl->Font) {
        TTF_CloseFont(FImpl->Font);
        FImpl->Font = nullptr;
    }
    // At 72 dpi a size in points is a size in pixels: the em is pixelHeight tall.
    TTF_Font* font = OpenFace(face, pixelHeight, 72, bold, italic);
    if (!font)
        return false;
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
                v = FImpl->Antialias ? c.b : (v != 0 ? 255 : 0);
            }
            dst[tx] = 0xFF000000u | (uint32_t(v) << 16) | (uint32_t(v) << 8) | v;
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
}
