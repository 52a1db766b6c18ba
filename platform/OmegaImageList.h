#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;
class TOmegaScreen;

// How a tile is drawn; the defaults draw it untinted and unscaled.
struct TDrawParams {
    int Alpha = 255, Red = 255, Green = 255, Blue = 255;
    float ScaleX = 1.0f, ScaleY = 1.0f;
    float Angle = 0.0f;                 // degrees, clockwise on the screen
    float OriginX = 0.5f, OriginY = 0.5f; // pivot of rotation and scaling, fractions of the tile
    bool MirrorX = false;
    // The rotated copy may be cached: set for things that keep their angle
    // (trees, walls). On the software renderer the angle is then taken to
    // the nearest whole degree and the rotated tile is kept for later draws.
    bool StaticAngle = false;
    int BlendMode = 0;                  // 0 alpha blend, 1 additive
};

// One picture of an image list: a grid of equal tiles.
class TImageListItem {
public:
    TImageListItem();
    ~TImageListItem();
    TImageListItem(const TImageListItem&) = delete;
    TImageListItem& operator=(const TImageListItem&) = delete;

    std::string Name;
    // The drawn tile size. TileWidth may be narrowed at run time (the dashboard
    // bars): a tile is then cropped on its right, the grid stays as loaded.
    int TileWidth = 0, TileHeight = 0;
    int CellWidth = 0, CellHeight = 0;    // the grid as loaded
    int Width = 0, Height = 0;            // the whole picture
    int TextureWidth() const { return Width; }
    int TextureHeight() const { return Height; }
    int TileCount() const;
    // Draws tile `tile` (past the last: the last) with its top-left corner at
    // (x, y) before scaling and rotation about the pivot.
    void DrawEx(TOmegaScreen& screen, float x, float y, int tile, const TDrawParams& p = {});
    void Draw(TOmegaScreen& screen, float x, float y, int tile) { DrawEx(screen, x, y, tile); }
    // Draws a tile into the box (x, y, w, h) (a sprite's size), scaled and
    // rotated about the pivot (x + w * OriginX, y + h * OriginY). A narrowed
    // TileWidth crops the box on its right in the same proportion.
    void DrawBox(TOmegaScreen& screen, float x, float y, float w, float h, int tile, const TDrawParams& p);
    // The texture (for the bitmap font's quads); texture coordinates are
    // pixel positions over Width, Height.
    SDL_Texture* Texture() const { return FTexture; }
    bool HasTexture() const { return FTexture != nullptr; }
    // Whether every pixel of the tile is opaque (drawn without blending then).
    bool TileOpaque(int tile) const;
    // Rotated tiles kept for this picture (software renderer).
    int CachedRotations() const { return static_cast<int>(FRotations.size()); }

    // Loader side: the pixels (ARGB8888) until the texture is made.
    SDL_Surface* Surface = nullptr;
    void CreateTexture(TOmegaScreen& screen);
    void ReleaseTexture();
    // Takes a decoded picture (any format) with the given tile size; false when it does not fit.
    bool SetPicture(SDL_Surface* surface, int tileWidth, int tileHeight, std::string& error);

    struct TCachedRotation;
private:
    SDL_Texture* FTexture = nullptr;
    std::vector<bool> FOpaque;            // per tile
    std::vector<std::unique_ptr<TCachedRotation>> FRotations;
    void DropRotations();
    TCachedRotation* Rotation(TOmegaScreen& screen, int tile, int angle, bool mirror, int w, int h, int cropW);
    friend class TOmegaImageList;
    friend struct TRotationCache;
};

class TOmegaImageList {
public:
    TOmegaImageList();
    ~TOmegaImageList();
    TOmegaImageList(const TOmegaImageList&) = delete;
    TOmegaImageList& operator=(const TOmegaImageList&) = delete;

    // Replaces the contents with the pictures of a ".oil" file (format:
    // platform/ImageListFormat.md). False (LastError says why) when it fails;
    // the list then keeps what it held.
    bool LoadFromFile(const std::string& gamePath);
    // The same from the file's bytes; `source` names it in LastError.
    bool LoadFromMemory(const std::string& data, const std::string& source);
    std::string LastError;
    // Adds one picture file (png, jpg/jpeg, bmp by extension) as a one-tile item
    // named after the file (without folder and extension); returns its index,
    // or -1 when it does not load (LastError says why). A file larger than
    // MaxPictureFileBytes, a picture wider or higher than MaxPictureSide, one
    // past the decoded limit, or one whose header gives no size does not
    // load; all of it is judged on the file's header before decoding.
    int AddFromFile(const std::string& gamePath);
    static constexpr int MaxPictureSide = 4096;
    static constexpr long long MaxPictureFileBytes = 16ll << 20;
    // The most the list's pictures may take decoded, all together, at 4 bytes
    // a pixel; a picture that would take it past that does not load. 0: no limit.
    void SetDecodedLimit(long long bytes) { FDecodedLimit = bytes; }
    long long DecodedBytes() const;
    void Remove(int index);
    void Clear();
    // Creates the textures of every item that has none yet.
    void CreateTextures(TOmegaScreen& screen);

    TImageListItem* Find(const std::string& name) const;   // nullptr when absent
    int IndexOf(const std::string& name) const;             // -1 when absent
    TImageListItem* Item(int index) const;                  // nullptr when out of range
    int Count() const { return static_cast<int>(FItems.size()); }

    // The rotated-tile cache's memory limit, shared by every list.
    static void SetRotationCacheLimit(size_t bytes);
    static size_t RotationCacheBytes();
    // Off: every rotated tile is drawn directly (the bench compares both).
    static void SetRotationCacheEnabled(bool on);

private:
    std::vector<std::unique_ptr<TImageListItem>> FItems;
    long long FDecodedLimit = 0;
};
