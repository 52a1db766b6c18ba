#pragma once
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
    // The rotated copy may be cached: set for things that keep their angle (trees, walls).
    bool StaticAngle = false;
};

// One picture of an image list: a grid of equal tiles.
class TImageListItem {
public:
    ~TImageListItem();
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
    // Texture coordinates of a tile's cell, for the bitmap font.
    SDL_Texture* Texture() const { return FTexture; }
    bool HasTexture() const { return FTexture != nullptr; }

    // Loader side.
    SDL_Surface* Surface = nullptr;       // pixels until the texture is made
    void CreateTexture(TOmegaScreen& screen);
    void ReleaseTexture();

private:
    SDL_Texture* FTexture = nullptr;
    struct TCachedRotation;
    std::vector<std::unique_ptr<TCachedRotation>> FRotations;
    friend class TOmegaImageList;
};

class TOmegaImageList {
public:
    TOmegaImageList();
    ~TOmegaImageList();
    TOmegaImageList(const TOmegaImageList&) = delete;
    TOmegaImageList& operator=(const TOmegaImageList&) = delete;

    // Replaces the contents with the pictures of a ".oil" file. False (LastError) when it fails.
    bool LoadFromFile(const std::string& gamePath);
    std::string LastError;
    // Adds one picture file (png, jpg/jpeg, bmp by extension) as a one-tile item
    // named after the file; returns its index, or -1 when it does not load.
    int AddFromFile(const std::string& gamePath);
    void Remove(int index);
    void Clear();
    // Creates the textures of every item that has none yet.
    void CreateTextures(TOmegaScreen& screen);

    TImageListItem* Find(const std::string& name) const;   // nullptr when absent
    int IndexOf(const std::string& name) const;             // -1 when absent
    TImageListItem* Item(int index) const;                  // nullptr when out of range
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<std::unique_ptr<TImageListItem>> FItems;
};
