#include "platform/OmegaScreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Forms.h"

TTexture::~TTexture()
{
    if (Handle)
        SDL_DestroyTexture(Handle);
}

TOmegaScreen::TOmegaScreen() = default;

TOmegaScreen::~TOmegaScreen()
{
    if (FUnder)
        SDL_DestroyTexture(FUnder);
    if (FTarget)
        SDL_DestroyTexture(FTarget);
    if (FRenderer)
        SDL_DestroyRenderer(FRenderer);
}

namespace {

// The index of SDL's render driver of that name, -1 when there is none.
int RenderDriverIndex(const char* name)
{
    // The index returned is the one SDL_CreateRenderer takes. The name must match exactly,
    // including case.
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0)
            return i;
    }
    return -1;
}

} // namespace

bool TOmegaScreen::Initialize(TForm& form)
{
    // A second call succeeds without looking at its form; the screen stays on the first one.
    if (FRenderer)
        return true;
    FForm = &form;
    SDL_Window* window = form.Window();
    if (!window) {
        LastError = "cannot start the screen: " +
                    (Application.LastError.empty() ? std::string("no window") : Application.LastError);
        return false;
    }
    // With -1 SDL picks the first driver that supports the flags. An empty KESTRUN_RENDERER counts
    // as unset, while an unknown name fails instead of falling back to the default.
    int index = -1;
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
    if (const char* wanted = std::getenv("KESTRUN_RENDERER"); wanted && *wanted) {
        index = RenderDriverIndex(wanted);
        if (index < 0) {
            LastError = std::string("cannot start the screen: no renderer \"") + wanted + "\"";
            return false;
        }
    }
    FRenderer = SDL_CreateRenderer(window, index, flags);
    if (!FRenderer) {
        LastError = std::string("cannot start the screen: ") + SDL_GetError();
        return false;
    }
    // FSoftware has to be settled before the first frame, because KeepFrames and so BindFrame
    // depend on it.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(FRenderer, &info) == 0)
        FSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
    // Draws use picture coordinates from here on and SDL scales them. On a 1920x1080 desktop the
    // scale is 1080 / 600 = 1.8, so the picture covers 1440x1080 with a 240 pixel bar on each
    // side. Width and Height must not change afterwards: the logical size and the frame texture
    // keep the values read here.
    SDL_RenderSetLogicalSize(FRenderer, Width, Height);
    FTarget = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width, Height);
    if (!FTarget) {
        LastError = std::string("cannot start the screen: no frame texture: ") + SDL_GetError();
        // Without the frame texture the renderer is given up too, so Initialized() stays false and
        // a later call can start over.
        SDL_DestroyRenderer(FRenderer);
        FRenderer = nullptr;
        return false;
    }
    // The copy to the window replaces what is there; alpha left in the frame by blended draws must
    // not mix it with the black below.
    SDL_SetTextureBlendMode(FTarget, SDL_BLENDMODE_NONE);
    // The frame is scaled only in full screen; smooth it there.
    SDL_SetTextureScaleMode(FTarget, SDL_ScaleModeLinear);
    // Applies a pointer setting made before there was a renderer.
    SetShowMouseCursor(FShowMouseCursor);
    // Start on a black picture rather than whatever the window held.
    SDL_SetRenderTarget(FRenderer, FTarget);
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    SDL_RenderClear(FRenderer);
    SDL_SetRenderTarget(FRenderer, nullptr);
    SDL_RenderClear(FRenderer);
    // The black picture counts as a kept frame, so PresentLastFrame and LastFramePixel work before
    // the first EndScene.
    FFrameKept = true;
    return true;
}

std::string TOmegaScreen::RendererName() const
{
    SDL_RendererInfo info;
    if (!FRenderer || SDL_GetRendererInfo(FRenderer, &info) != 0)
        return "";
    return info.name;
}

void TOmegaScreen::BindFrame()
{
    if (!FRenderer)
        return;
    // A null target means the window. The target is switched only when it differs, as this runs
    // before every quad.
    SDL_Texture* frame = KeepFrames() ? FTarget : nullptr;
    if (SDL_GetRenderTarget(FRenderer) != frame)
        SDL_SetRenderTarget(FRenderer, frame);
}

void TOmegaScreen::Clear(uint8_t r, uint8_t g, uint8_t b)
{
    if (!Drawing())
        return;
    BindFrame();
    if (KeepFrames()) {
        SDL_SetRenderDrawColor(FRenderer, r, g, b, 255);
        SDL_RenderClear(FRenderer);
        return;
    }
    // Straight to the window: a clear covers the letterbox bars too, which stay black.
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    SDL_RenderClear(FRenderer);
    // Black is already there from the clear. Other colours fill just the picture's rectangle, with
    // blending off because an untextured DrawQuad may have left the renderer in additive mode.
    if (r != 0 || g != 0 || b != 0) {
        const SDL_Rect picture{0, 0, Width, Height};
        SDL_SetRenderDrawBlendMode(FRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(FRenderer, r, g, b, 255);
        SDL_RenderFillRect(FRenderer, &picture);
    }
}

void TOmegaScreen::BeginScene()
{
    if (Drawing())
        BindFrame();
}

void TOmegaScreen::EndScene()
{
    if (!FRenderer)
        return;
    // The scene still counts, but FTarget now holds an older picture at best, so it must not pass
    // for the last frame.
    if (!FDrawing) {
        FFrameKept = false;
        ++FramesPresented;
        return;
    }
    // Noted per frame, since SetKeepFrames may change the mode before the picture is read back.
    FFrameKept = KeepFrames();
    if (FFrameKept)
        CopyKeptFrameToWindow();
    else if (SDL_GetRenderTarget(FRenderer) != nullptr)
        SDL_SetRenderTarget(FRenderer, nullptr);
    SDL_RenderPresent(FRenderer);
    ++FramesPresented;
}

void TOmegaScreen::CopyKeptFrameToWindow()
{
    SDL_SetRenderTarget(FRenderer, nullptr);
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    SDL_RenderClear(FRenderer);   // the letterbox bars
    SDL_RenderCopy(FRenderer, FTarget, nullptr, nullptr);
}

bool TOmegaScreen::PresentLastFrame()
{
    if (!FRenderer || !FFrameKept)
        return false;
    CopyKeptFrameToWindow();
    SDL_RenderPresent(FRenderer);
    ++FramesPresentedAgain;
    return true;
}

bool TOmegaScreen::PresentOver(const std::function<void()>& draw)
{
    if (!Drawing())
        return false;
    if (!FUnder) {
        FUnder = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width, Height);
        if (!FUnder)
            return false;
        SDL_SetTextureBlendMode(FUnder, SDL_BLENDMODE_NONE);
        FUnderKept = FFrameKept;
        SDL_SetRenderTarget(FRenderer, FUnder);
        if (FFrameKept) {
            SDL_RenderCopy(FRenderer, FTarget, nullptr, nullptr);
        } else {
            SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
            SDL_RenderClear(FRenderer);
        }
    }
    SDL_SetRenderTarget(FRenderer, FTarget);
    SDL_RenderCopy(FRenderer, FUnder, nullptr, nullptr);
    // The draws go into the frame, also where frames usually go straight to the window.
    const bool keep = FKeepFrames;
    FKeepFrames = true;
    if (draw)
        draw();
    FKeepFrames = keep;
    FFrameKept = true;
    CopyKeptFrameToWindow();
    SDL_RenderPresent(FRenderer);
    return true;
}

void TOmegaScreen::EndOver()
{
    if (!FUnder)
        return;
    SDL_SetRenderTarget(FRenderer, FTarget);
    SDL_RenderCopy(FRenderer, FUnder, nullptr, nullptr);
    // The window shows the frame without it until the next frame comes.
    CopyKeptFrameToWindow();
    SDL_RenderPresent(FRenderer);
    FFrameKept = FUnderKept;
    SDL_DestroyTexture(FUnder);
    FUnder = nullptr;
}

void TOmegaScreen::SetFullScreen(bool on)
{
    if (on == FFullScreen)
        return;
    SDL_Window* window = FForm ? FForm->Window() : nullptr;
    // When the switch fails FFullScreen keeps its old value, so the same request can be tried
    // again.
    if (window && SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "Kestrun: cannot switch the screen mode: %s\n", SDL_GetError());
        return;
    }
    FFullScreen = on;
    SetShowMouseCursor(FShowMouseCursor);
}

void TOmegaScreen::ToggleFullScreen()
{
    SetFullScreen(!FFullScreen);
}

void TOmegaScreen::SetShowMouseCursor(bool show)
{
    // Remembered even without a renderer; Initialize passes it on to SDL later.
    FShowMouseCursor = show;
    if (FRenderer)
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void TOmegaScreen::PrepareTexture(SDL_Texture* texture) const
{
    const SDL_ScaleMode wanted = FLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode mode;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != wanted)
        SDL_SetTextureScaleMode(texture, wanted);
}

std::unique_ptr<TTexture> TOmegaScreen::CreateTexture(int w, int h, const uint32_t* argbPixels)
{
    if (!FRenderer || w <= 0 || h <= 0)
        return nullptr;
    SDL_Texture* handle = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!handle)
        return nullptr;
    // The pitch is in bytes: 4 per pixel with no padding, so a 256 pixel row takes 1024. With null
    // pixels the texture's contents are undefined until someone fills them.
    if (argbPixels)
        SDL_UpdateTexture(handle, nullptr, argbPixels, w * 4);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    auto texture = std::make_unique<TTexture>();
    texture->Width = w;
    texture->Height = h;
    texture->Handle = handle;
    return texture;
}

void TOmegaScreen::DrawQuad(SDL_Texture* texture, const TQuadVertex corners[4])
{
    if (!Drawing())
        return;
    BindFrame();
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // Splits ARGB into SDL's separate channels: 0x80FF4000 gives alpha 128, red 255, green 64,
        // blue 0.
        const uint32_t c = corners[i].Color;
        v[i].position = SDL_FPoint{corners[i].X, corners[i].Y};
        v[i].color = SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                               static_cast<Uint8>(c), static_cast<Uint8>(c >> 24)};
        v[i].tex_coord = SDL_FPoint{corners[i].U, corners[i].V};
    }
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must run round
    // the outline; in a crossed order they would not fill the quad.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    const SDL_BlendMode blend = FBlendMode == 1 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    // It is set on every draw because it sticks to the texture, which may last have been drawn in
    // the other mode.
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
        PrepareTexture(texture);
    } else {
        SDL_SetRenderDrawBlendMode(FRenderer, blend);
    }
    SDL_RenderGeometry(FRenderer, texture, v, 4, indices, 6);
}

int TOmegaScreen::MaxTextureSize() const
{
    SDL_RendererInfo info;
    if (!FRenderer || SDL_GetRendererInfo(FRenderer, &info) != 0 || info.max_texture_width <= 0)
        return 16384;   // the software renderer has no limit of its own
    return info.max_texture_width;
}

namespace {

// Copies a target's pixels into a new surface that the caller must free; nullptr when it cannot be
// made or read.
SDL_Surface* ReadTarget(SDL_Renderer* renderer, SDL_Texture* target, int w, int h)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    const int rc = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
    // Restored before the result is checked, so a failed read does not leave later draws going to
    // the wrong target.
    SDL_SetRenderTarget(renderer, previous);
    if (rc != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

} // namespace

bool TOmegaScreen::SaveLastFrame(const std::string& path)
{
    if (!FRenderer)
        return false;
    // FTarget may still hold an older picture here; refusing keeps it from being saved as the last
    // frame.
    if (!FFrameKept) {
        LastError = FDrawing ? "the last frame went straight to the window and was not kept (SetKeepFrames)"
                             : "the last frame was not drawn (SetDrawing)";
        return false;
    }
    SDL_Surface* surface = ReadTarget(FRenderer, FTarget, Width, Height);
    if (!surface) {
        LastError = std::string("cannot read the last frame: ") + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        LastError = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

uint32_t TOmegaScreen::LastFramePixel(int x, int y)
{
    // The 0 for a bad position or a frame not kept looks the same as a fully transparent black
    // pixel.
    if (!FRenderer || !FFrameKept || x < 0 || y < 0 || x >= Width || y >= Height)
        return 0;
    SDL_Rect r{x, y, 1, 1};
    uint32_t pixel = 0;
    SDL_Texture* previous = SDL_GetRenderTarget(FRenderer);
    SDL_SetRenderTarget(FRenderer, FTarget);
    SDL_RenderReadPixels(FRenderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_SetRenderTarget(FRenderer, previous);
    return pixel;
}
