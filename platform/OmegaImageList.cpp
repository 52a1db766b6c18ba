#include "platform/OmegaImageList.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sys/stat.h>

#include "platform/OmegaScreen.h"
#include "platform/Paths.h"
#include "platform/PictureSize.h"
#include "platform/Text.h"

// ---- Rotated-tile cache ----

struct TImageListItem::TCachedRotation {
    // The key of a copy: a draw reuses it only when all six values match. Tint, alpha and blend
    // mode are left out because DrawBox sets them on the copy at each draw.
    int Tile = 0, Angle = 0, W = 0, H = 0, CropW = 0;
    bool Mirror = false;
    SDL_Texture* Texture = nullptr;
    int TexW = 0, TexH = 0;
    uint64_t LastUse = 0;
    size_t Bytes = 0;
    // The entry owns its texture. The cache's byte total is not touched here, so code that erases
    // an entry must subtract its Bytes first.
    ~TCachedRotation()
    {
        if (Texture)
            SDL_DestroyTexture(Texture);
    }
};

// Every item's rotations count against one memory limit; the least recently
// drawn go first.
struct TRotationCache {
    bool Enabled = true;
    size_t Limit = 64u << 20;
    size_t Bytes = 0;
    // Counts uses, not time: each hit or new copy takes the next number, so the smallest LastUse
    // is the copy unused for longest.
    uint64_t Clock = 0;
    // Items that hold at least one copy. The pointers do not own anything, so an item must take
    // itself out before it dies; DropRotations does that.
    std::set<TImageListItem*> Items;

    // Drops copies, oldest use first, until the total fits the limit. The copy passed as keep is
    // spared because the caller is about to draw it; null spares none. Each round searches all
    // copies again.
    void Trim(const TImageListItem::TCachedRotation* keep)
    {
        while (Bytes > Limit) {
            TImageListItem* owner = nullptr;
            size_t index = 0;
            uint64_t oldest = UINT64_MAX;
            for (TImageListItem* item : Items)
                for (size_t i = 0; i < item->FRotations.size(); ++i) {
                    const auto& r = item->FRotations[i];
                    if (r.get() != keep && r->LastUse < oldest) {
                        oldest = r->LastUse;
                        owner = item;
                        index = i;
                    }
                }
            // Only the spared copy is left, so a single copy larger than the limit stays until a
            // later Trim can drop it.
            if (!owner)
                return;
            Bytes -= owner->FRotations[index]->Bytes;
            owner->FRotations.erase(owner->FRotations.begin() + static_cast<long>(index));
            // Done after the search loops have ended, because erasing from the set inside them
            // would invalidate their iterator.
            if (owner->FRotations.empty())
                Items.erase(owner);
        }
    }
};

namespace {
constexpr double Pi = 3.14159265358979323846;

TRotationCache& Cache()
{
    static TRotationCache cache;
    return cache;
}

// The angle to the nearest whole degree, 0..359.
int QuantiseAngle(float angle)
{
    // The remainder keeps the sign of the angle, hence the correction below: -90.4 rounds to -90
    // and becomes 270. 359.6 rounds to 360 and becomes 0.
    long a = std::lround(angle);
    a %= 360;
    if (a < 0)
        a += 360;
    return static_cast<int>(a);
}
} // namespace

void TOmegaImageList::SetRotationCacheLimit(size_t bytes)
{
    // The new limit applies at once: copies beyond it are freed here rather than at the next
    // turned draw.
    Cache().Limit = bytes;
    Cache().Trim(nullptr);
}

size_t TOmegaImageList::RotationCacheBytes() { return Cache().Bytes; }

// Switching off only makes DrawBox bypass the cache; copies already made keep their memory until
// they are trimmed or their item releases its texture.
void TOmegaImageList::SetRotationCacheEnabled(bool on) { Cache().Enabled = on; }

// ---- TImageListItem ----

TImageListItem::TImageListItem() = default;

TImageListItem::~TImageListItem()
{
    ReleaseTexture();
    if (Surface)
        SDL_FreeSurface(Surface);
}

void TImageListItem::DropRotations()
{
    // The shared total is reduced while the entries still exist, since clearing the vector
    // destroys them along with their sizes.
    for (const auto& r : FRotations)
        Cache().Bytes -= r->Bytes;
    FRotations.clear();
    Cache().Items.erase(this);
}

int TImageListItem::TileCount() const
{
    if (CellWidth <= 0 || CellHeight <= 0)
        return 0;
    // Partial cells at the right and bottom edges do not count: a 100 x 50 picture with 32 x 32
    // cells has 3 * 1 = 3 tiles.
    return (Width / CellWidth) * (Height / CellHeight);
}

bool TImageListItem::TileOpaque(int tile) const
{
    // A tile number outside the table counts as not opaque, which makes the caller blend it.
    return tile >= 0 && tile < static_cast<int>(FOpaque.size()) && FOpaque[static_cast<size_t>(tile)];
}

// Stores a converted copy, so the caller still owns the surface it passed and must free it.
// Everything is checked before the old surface is replaced: on failure the item is unchanged and
// error says why.
bool TImageListItem::SetPicture(SDL_Surface* surface, int tileWidth, int tileHeight, std::string& error)
{
    if (!surface) {
        error = "no picture";
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > argb->w || tileHeight > argb->h) {
        error = "tile " + std::to_string(tileWidth) + "x" + std::to_string(tileHeight) +
                " does not fit the picture " + std::to_string(argb->w) + "x" + std::to_string(argb->h);
        SDL_FreeSurface(argb);
        return false;
    }
    if (Surface)
        SDL_FreeSurface(Surface);
    Surface = argb;
    Width = argb->w;
    Height = argb->h;
    CellWidth = TileWidth = tileWidth;
    CellHeight = TileHeight = tileHeight;

    // Opaque tiles are copied without blending, which the software renderer does far faster.
    const int cols = Width / CellWidth;
    const int count = TileCount();
    FOpaque.assign(static_cast<size_t>(count), true);
    for (int t = 0; t < count; ++t) {
        // Tiles are numbered row by row from the top left: with 4 columns, tile 6 is in column 2
        // of row 1.
        const int left = (t % cols) * CellWidth, top = (t / cols) * CellHeight;
        bool opaque = true;
        for (int y = top; y < top + CellHeight && opaque; ++y) {
            // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width
            // * 4.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            // Alpha is the top byte of an ARGB8888 pixel. One pixel below 255 settles the tile,
            // and the outer loop stops on the same flag.
            for (int x = left; x < left + CellWidth; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    opaque = false;
                    break;
                }
        }
        FOpaque[static_cast<size_t>(t)] = opaque;
    }
    return true;
}

// Does nothing if a texture exists already or there is no surface or renderer. If the upload fails
// the surface is kept, so a later call can try again.
void TImageListItem::CreateTexture(TOmegaScreen& screen)
{
    if (FTexture || !Surface || !screen.Renderer())
        return;
    FTexture = SDL_CreateTextureFromSurface(screen.Renderer(), Surface);
    if (!FTexture)
        return;
    SDL_SetTextureBlendMode(FTexture, SDL_BLENDMODE_BLEND);
    // The texture holds the pixels now.
    SDL_FreeSurface(Surface);
    Surface = nullptr;
}

// The turned copies go too, as they were made from this texture. CreateTexture has already freed
// the surface, so the item cannot be drawn again until SetPicture gives it pixels and a new
// texture is created.
void TImageListItem::ReleaseTexture()
{
    DropRotations();
    if (FTexture) {
        SDL_DestroyTexture(FTexture);
        FTexture = nullptr;
    }
}

void TImageListItem::DrawEx(TOmegaScreen& screen, float x, float y, int tile, const TDrawParams& p)
{
    DrawBox(screen, x, y, static_cast<float>(CellWidth), static_cast<float>(CellHeight), tile, p);
}

// Finds or makes a copy of the tile already scaled to w x h and turned by a whole number of
// degrees. The cache keeps ownership: use the pointer before anything can trim the cache or
// release the item. Null means the texture could not be created, and DrawBox then turns the tile
// directly.
TImageListItem::TCachedRotation* TImageListItem::Rotation(TOmegaScreen& screen, int tile, int angle, bool mirror,
                                                          int w, int h, int cropW)
{
    TRotationCache& cache = Cache();
    for (const auto& r : FRotations)
        if (r->Tile == tile && r->Angle == angle && r->Mirror == mirror && r->W == w && r->H == h && r->CropW == cropW) {
            r->LastUse = ++cache.Clock;
            return r.get();
        }

    SDL_Renderer* renderer = screen.Renderer();
    // The rotated box's bounds, with a pixel to spare on each side.
    const double rad = angle * Pi / 180.0;
    // Absolute values give the size of the turned box in any quadrant. A 100 x 100 box at 45
    // degrees needs 141.4, rounded up to 142, plus 2 = 144 pixels a side, or 82,944 bytes.
    const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    const int texW = static_cast<int>(std::ceil(w * c + h * s)) + 2;
    const int texH = static_cast<int>(std::ceil(w * s + h * c)) + 2;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texW, texH);
    if (!texture)
        return nullptr;
    // Remembered so that drawing can go on where it was: this runs in the middle of a frame, and
    // the target may itself be a texture.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, texture);
    // Cleared to transparent, so the corners the turned box does not cover stay invisible when the
    // copy is drawn.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    const int cols = Width / CellWidth;
    const SDL_Rect src{(tile % cols) * CellWidth, (tile / cols) * CellHeight, cropW, std::min(TileHeight, CellHeight)};
    // Centred in the texture, and turned about its own centre by the null pivot below. DrawBox
    // relies on this when it places the copy by its centre.
    const SDL_FRect dst{(texW - w) * 0.5f, (texH - h) * 0.5f, static_cast<float>(w), static_cast<float>(h)};
    // Copy the pixels as they are (alpha included); blending happens when the copy is drawn.
    SDL_SetTextureBlendMode(FTexture, SDL_BLENDMODE_NONE);
    // The texture still carries the tint and alpha of the last draw; without this reset they would
    // be baked into the copy and applied again when it is drawn.
    SDL_SetTextureColorMod(FTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(FTexture, 255);
    screen.PrepareTexture(FTexture);
    SDL_RenderCopyExF(renderer, FTexture, &src, &dst, angle, nullptr, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_SetTextureBlendMode(FTexture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    auto entry = std::make_unique<TCachedRotation>();
    entry->Tile = tile;
    entry->Angle = angle;
    entry->Mirror = mirror;
    entry->W = w;
    entry->H = h;
    entry->CropW = cropW;
    entry->Texture = texture;
    entry->TexW = texW;
    entry->TexH = texH;
    entry->Bytes = static_cast<size_t>(texW) * static_cast<size_t>(texH) * 4;
    entry->LastUse = ++cache.Clock;
    TCachedRotation* result = entry.get();
    FRotations.push_back(std::move(entry));
    cache.Items.insert(this);
    cache.Bytes += result->Bytes;
    // Runs after the new size is counted and spares the new copy, so the result is still valid on
    // return even if it alone exceeds the limit.
    cache.Trim(result);
    return result;
}

// Draws one tile into the box x, y, w, h. The scale and angle in p turn about a pivot given as a
// fraction of the unscaled box.
void TImageListItem::DrawBox(TOmegaScreen& screen, float x, float y, float w, float h, int tile, const TDrawParams& p)
{
    SDL_Renderer* renderer = screen.Renderer();
    const int count = TileCount();
    if (!FTexture || !screen.Drawing() || count <= 0 || p.Alpha <= 0)
        return;
    // Tile numbers out of range draw the nearest valid tile instead of nothing.
    tile = std::clamp(tile, 0, count - 1);
    screen.BindFrame();
    const int cropW = std::clamp(TileWidth, 0, CellWidth);
    const int cropH = std::clamp(TileHeight, 0, CellHeight);
    if (cropW == 0 || cropH == 0)
        return;
    // Written as a negated comparison so that NaN sizes are rejected together with zero and
    // negative ones.
    const float sw = w * p.ScaleX, sh = h * p.ScaleY;
    if (!(sw > 0.0f) || !(sh > 0.0f))
        return;
    // Scaling and rotation turn about the pivot.
    const float px = x + w * p.OriginX, py = y + h * p.OriginY;
    // The pivot stays put while the box grows around it: x 10, w 100, OriginX 0.5 and ScaleX 2
    // give px 60 and a box from -40 to 160. The size shrinks with the crop, so a 48-wide tile in a
    // 64-wide cell fills 96 of 128 pixels rather than being stretched.
    SDL_FRect dst{px - w * p.OriginX * p.ScaleX, py - h * p.OriginY * p.ScaleY,
                  sw * cropW / CellWidth, sh * cropH / CellHeight};
    const int cols = Width / CellWidth;
    const SDL_Rect src{(tile % cols) * CellWidth, (tile / cols) * CellHeight, cropW, cropH};
    const Uint8 r = static_cast<Uint8>(std::clamp(p.Red, 0, 255));
    const Uint8 g = static_cast<Uint8>(std::clamp(p.Green, 0, 255));
    const Uint8 b = static_cast<Uint8>(std::clamp(p.Blue, 0, 255));
    const Uint8 a = static_cast<Uint8>(std::clamp(p.Alpha, 0, 255));
    const SDL_BlendMode blend = p.BlendMode == 1 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Whole turns such as 720 count as not turned and take the cheaper copy.
    const bool turned = std::fmod(p.Angle, 360.0f) != 0.0f;

    if (turned && p.StaticAngle && screen.Software() && Cache().Enabled) {
        const int angle = QuantiseAngle(p.Angle);
        // Sizes are rounded to whole pixels for the key, so draws that differ by a fraction of a
        // pixel can share a copy.
        const int iw = static_cast<int>(std::lround(dst.w)), ih = static_cast<int>(std::lround(dst.h));
        // An angle that rounds to 0, such as 0.3, is left to the direct path below, which uses the
        // exact angle.
        if (angle != 0 && iw > 0 && ih > 0) {
            if (TCachedRotation* rot = Rotation(screen, tile, angle, p.MirrorX, iw, ih, cropW)) {
                // The box's centre turned about the pivot is where the turned copy's centre goes.
                const double rad = angle * Pi / 180.0;
                // Example: a 100 x 20 box with its pivot in the middle of the left edge has its
                // centre 50 to the right of the pivot; turned by 90 degrees, that centre lies 50
                // below it.
                const double cx = dst.x + dst.w * 0.5 - px, cy = dst.y + dst.h * 0.5 - py;
                const double ccx = px + cx * std::cos(rad) - cy * std::sin(rad);
                const double ccy = py + cx * std::sin(rad) + cy * std::cos(rad);
                // Whole pixels and the copy's own size, so the copy is drawn without scaling.
                const SDL_Rect at{static_cast<int>(std::lround(ccx - rot->TexW * 0.5)),
                                  static_cast<int>(std::lround(ccy - rot->TexH * 0.5)), rot->TexW, rot->TexH};
                SDL_SetTextureColorMod(rot->Texture, r, g, b);
                SDL_SetTextureAlphaMod(rot->Texture, a);
                SDL_SetTextureBlendMode(rot->Texture, blend);
                SDL_RenderCopy(renderer, rot->Texture, nullptr, &at);
                return;
            }
        }
    }

    // All tiles share this texture and its settings persist between draws, so tint, alpha and
    // blend mode are set afresh each time.
    SDL_SetTextureColorMod(FTexture, r, g, b);
    SDL_SetTextureAlphaMod(FTexture, a);
    // An opaque tile drawn whole and untinted is a plain copy.
    SDL_SetTextureBlendMode(FTexture, (blend == SDL_BLENDMODE_BLEND && a == 255 && !turned && TileOpaque(tile))
                                          ? SDL_BLENDMODE_NONE : blend);
    screen.PrepareTexture(FTexture);
    if (!turned && !p.MirrorX) {
        SDL_RenderCopyF(renderer, FTexture, &src, &dst);
    } else {
        // SDL measures the turning point from the corner of dst, not from the screen's origin.
        const SDL_FPoint centre{px - dst.x, py - dst.y};
        SDL_RenderCopyExF(renderer, FTexture, &src, &dst, p.Angle, &centre,
                          p.MirrorX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

// ---- TOmegaImageList ----

TOmegaImageList::TOmegaImageList() = default;
TOmegaImageList::~TOmegaImageList() = default;

namespace {

// A little-endian reader that reports where the data ran out.
struct TReader {
    // A reference, not a copy: the string must outlive the reader.
    const std::string& Data;
    size_t Pos = 0;
    bool Ok = true;
    bool Need(size_t n)
    {
        // Failure sticks: after one short read the later ones fail too and return zero or empty,
        // so a caller can read several fields and test Ok once. Pos never passes the end, so the
        // subtraction cannot wrap.
        if (!Ok || Data.size() - Pos < n)
            Ok = false;
        return Ok;
    }
    uint32_t U16()
    {
        if (!Need(2)) return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(Data.data() + Pos);
        Pos += 2;
        return p[0] | (p[1] << 8);
    }
    uint32_t U32()
    {
        if (!Need(4)) return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(Data.data() + Pos);
        Pos += 4;
        // The top byte is widened first, because shifting a value of 128 or more by 24 would
        // overflow an int.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    std::string Bytes(size_t n)
    {
        if (!Need(n)) return {};
        std::string s = Data.substr(Pos, n);
        Pos += n;
        return s;
    }
};

// The stream reads straight from bytes, which must stay alive until decoding ends. The caller
// frees the surface; null means failure.
SDL_Surface* DecodePicture(const std::string& bytes)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return nullptr;
    SDL_Surface* surface = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    return surface;
}

void EnsureImageCodecs()
{
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}

std::string LowerExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of('/');
    // A dot in a folder name is not an extension: "maps.v2/tree" gives an empty string, while
    // "Tree.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return text::AsciiLower(path.substr(dot + 1));
}

bool TooLarge(long long w, long long h)
{
    return w > TOmegaImageList::MaxPictureSide || h > TOmegaImageList::MaxPictureSide;
}

std::string SizeText(long long w, long long h)
{
    return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
           std::to_string(TOmegaImageList::MaxPictureSide) + " a side";
}

long long DecodedBytesOf(long long w, long long h)
{
    // Four bytes a pixel, as SetPicture stores ARGB. 1024 x 1024 takes 4,194,304 bytes; 64-bit
    // values keep large sizes from overflowing.
    return w * h * 4;
}

} // namespace

bool TOmegaImageList::LoadFromFile(const std::string& gamePath)
{
    const std::string path = paths::Map(gamePath);
    std::string data;
    if (!paths::ReadFile(gamePath, data)) {
        LastError = "\"" + path + "\": cannot be read (missing or unreadable)";
        return false;
    }
    return LoadFromMemory(data, path);
}

// Replaces the whole list, or nothing. The data holds a magic, a version and a count, then for
// each item a name length, name, tile width, tile height, PNG size and PNG bytes. Bytes after the
// last item are ignored.
bool TOmegaImageList::LoadFromMemory(const std::string& data, const std::string& source)
{
    EnsureImageCodecs();
    const std::string where = "\"" + source + "\": ";
    TReader in{data};
    if (in.Bytes(4) != "KOIL") {
        LastError = where + "not an image list (bad magic)";
        return false;
    }
    const uint32_t version = in.U32();
    const uint32_t count = in.U32();
    if (!in.Ok) {
        LastError = where + "truncated header";
        return false;
    }
    if (version != 1) {
        LastError = where + "unsupported image list version " + std::to_string(version);
        return false;
    }
    // Items are gathered here and handed over only when the last one has succeeded, so an error
    // halfway frees them and keeps the old list. No space is reserved from count, which may be
    // larger than the data can hold.
    std::vector<std::unique_ptr<TImageListItem>> items;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string item = where + "item " + std::to_string(i) + ": ";
        const uint32_t nameLength = in.U16();
        std::string name = in.Bytes(nameLength);
        const int tileWidth = static_cast<int>(in.U16());
        const int tileHeight = static_cast<int>(in.U16());
        const uint32_t pngSize = in.U32();
        if (!in.Ok) {
            LastError = item + "truncated";
            return false;
        }
        // Checked apart from the fields above, so that the message can give the item's name and
        // announced size.
        std::string png = in.Bytes(pngSize);
        if (!in.Ok) {
            LastError = item + "\"" + name + "\": truncated picture (" + std::to_string(pngSize) + " bytes announced)";
            return false;
        }
        SDL_Surface* surface = DecodePicture(png);
        if (!surface) {
            LastError = item + "\"" + name + "\": picture does not decode: " + IMG_GetError();
            return false;
        }
        auto entry = std::make_unique<TImageListItem>();
        entry->Name = std::move(name);
        std::string error;
        const bool ok = entry->SetPicture(surface, tileWidth, tileHeight, error);
        // SetPicture made its own copy, so this surface is freed whether it succeeded or not.
        SDL_FreeSurface(surface);
        if (!ok) {
            LastError = item + "\"" + entry->Name + "\": " + error;
            return false;
        }
        items.push_back(std::move(entry));
    }
    // The old items are destroyed here: pointers got earlier from Item or Find no longer hold.
    FItems = std::move(items);
    LastError.clear();
    return true;
}

int TOmegaImageList::AddFromFile(const std::string& gamePath)
{
    EnsureImageCodecs();
    const std::string path = paths::Map(gamePath);
    const std::string ext = LowerExtension(path);
    if (ext != "png" && ext != "jpg" && ext != "jpeg" && ext != "bmp") {
        LastError = "\"" + path + "\": not a picture type the game reads (png, jpg, jpeg, bmp)";
        return -1;
    }
    // Files past the limits are refused before they are read or decoded.
    std::string data;
    long long fileBytes = 0;
    switch (paths::ReadFileAtMost(path, static_cast<size_t>(MaxPictureFileBytes), data, nullptr, &fileBytes)) {
    case paths::TReadResult::Unreadable:
    case paths::TReadResult::Stopped:
        LastError = "\"" + path + "\": cannot be read (missing or unreadable)";
        return -1;
    case paths::TReadResult::TooLarge:
        LastError = "\"" + path + "\": " + (fileBytes >= 0 ? std::to_string(fileBytes) + " bytes, " : "") +
                    "more than " + std::to_string(MaxPictureFileBytes >> 20) + " MB";
        return -1;
    case paths::TReadResult::Read:
        break;
    }
    // A size the header does not give could be anything once decoded.
    long long headerW = 0, headerH = 0;
    if (!pictures::HeaderSize(ext, data, headerW, headerH)) {
        LastError = "\"" + path + "\": the picture's size cannot be read from its header (not a " + ext +
                    " picture, or cut short)";
        return -1;
    }
    if (TooLarge(headerW, headerH)) {
        LastError = "\"" + path + "\": " + SizeText(headerW, headerH);
        return -1;
    }
    if (FDecodedLimit > 0 && DecodedBytes() + DecodedBytesOf(headerW, headerH) > FDecodedLimit) {
        LastError = "\"" + path + "\": " + std::to_string(headerW) + " x " + std::to_string(headerH) +
                    " pixels, past the " + std::to_string(FDecodedLimit >> 20) + " MB the pictures of its list may take";
        return -1;
    }
    // Each scan is a pass over the whole picture: a small JPEG of many scans
    // takes minutes to decode.
    if (ext == "jpg" || ext == "jpeg") {
        const long long scans = pictures::JpegScans(data);
        if (scans > pictures::MaxJpegScans) {
            LastError = "\"" + path + "\": " + std::to_string(scans) + " scans, more than the " +
                        std::to_string(pictures::MaxJpegScans) + " a picture may have";
            return -1;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* surface = nullptr;
    if (rw) {
        if (ext == "png")
            surface = IMG_LoadPNG_RW(rw);
        else if (ext == "bmp")
            surface = IMG_LoadBMP_RW(rw);
        else
            surface = IMG_LoadJPG_RW(rw);
        SDL_RWclose(rw);
    }
    if (!surface) {
        LastError = "\"" + path + "\": picture does not decode: " + IMG_GetError();
        return -1;
    }
    // The limits were judged on the header's size. No picture gets here with
    // the decoders linked: libjpeg, libpng and SDL take the very header the
    // reader takes (the first frame, the first IHDR, the info header), and a
    // second one fails them (two frames, or two IHDR, do not decode). Kept for
    // a decoder that reads otherwise, such as SDL_image built on stb_image.
    if (surface->w != headerW || surface->h != headerH) {
        LastError = "\"" + path + "\": decodes at " + std::to_string(surface->w) + " x " + std::to_string(surface->h) +
                    " pixels, not the " + std::to_string(headerW) + " x " + std::to_string(headerH) + " its header states";
        SDL_FreeSurface(surface);
        return -1;
    }
    auto entry = std::make_unique<TImageListItem>();
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    entry->Name = name.substr(0, name.size() - ext.size() - 1);
    std::string error;
    const bool ok = entry->SetPicture(surface, surface->w, surface->h, error);
    SDL_FreeSurface(surface);
    if (!ok) {
        LastError = "\"" + path + "\": " + error;
        return -1;
    }
    FItems.push_back(std::move(entry));
    return Count() - 1;
}

void TOmegaImageList::Remove(int index)
{
    // Indexes out of range are ignored. Later items move down by one, so stored indexes change,
    // but pointers to the remaining items stay valid.
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

void TOmegaImageList::Clear() { FItems.clear(); }

long long TOmegaImageList::DecodedBytes() const
{
    long long bytes = 0;
    // Items count by their dimensions even after their surface has given way to a texture.
    for (const auto& item : FItems)
        bytes += DecodedBytesOf(item->Width, item->Height);
    return bytes;
}

// Can be repeated after adding pictures: items that already have a texture are skipped. A failed
// upload is not reported; that item simply does not draw.
void TOmegaImageList::CreateTextures(TOmegaScreen& screen)
{
    for (const auto& item : FItems)
        item->CreateTexture(screen);
}

// The match is exact, including case. Names need not be unique: the first item wins, here and in
// IndexOf.
TImageListItem* TOmegaImageList::Find(const std::string& name) const
{
    for (const auto& item : FItems)
        if (item->Name == name)
            return item.get();
    return nullptr;
}

int TOmegaImageList::IndexOf(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->Name == name)
            return i;
    return -1;
}

TImageListItem* TOmegaImageList::Item(int index) const
{
    // Null for an index out of range, including the -1 that IndexOf and AddFromFile return. The
    // list keeps ownership of the item.
    return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}
