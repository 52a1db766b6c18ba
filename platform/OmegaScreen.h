#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
class TForm;

// A texture the game made itself (the bitmap font's glyphs).
class TTexture {
public:
    ~TTexture();
    int Width = 0, Height = 0;
    SDL_Texture* Handle = nullptr;
};

// One corner of a textured quad: position, colour (ARGB) and texture coordinates.
struct TQuadVertex {
    float X = 0, Y = 0;
    uint32_t Color = 0xFFFFFFFF;
    float U = 0, V = 0;
};

// The drawing surface: a fixed 800x600 picture in a window, or scaled and
// letterboxed over the desktop in full screen. Frames are drawn between
// Clear/BeginScene and EndScene; a frame may also be drawn and presented
// from an event handler (the loading picture).
class TOmegaScreen {
public:
    TOmegaScreen();
    ~TOmegaScreen();
    TOmegaScreen(const TOmegaScreen&) = delete;
    TOmegaScreen& operator=(const TOmegaScreen&) = delete;

    int Width = 800, Height = 600;
    // Creates the renderer on the form's window. False (LastError set) when it cannot start.
    // The renderer is chosen by KESTRUN_RENDERER ("software", "opengl", ...), else SDL's default.
    bool Initialize(TForm& form);
    bool Initialized() const { return FRenderer != nullptr; }
    std::string LastError;
    std::string RendererName() const;
    // The software renderer: rotated copies are costly there, so the image
    // lists cache rotated tiles.
    bool Software() const { return FSoftware; }

    void Clear(uint8_t r = 0, uint8_t g = 0, uint8_t b = 0);
    void BeginScene();
    // Presents the frame.
    void EndScene();

    bool FullScreen() const { return FFullScreen; }
    void ToggleFullScreen();
    void SetFullScreen(bool on);
    // The system pointer over the window (hidden by default: the game draws its own).
    void SetShowMouseCursor(bool show);
    bool ShowMouseCursor() const { return FShowMouseCursor; }
    // Linear (true) or nearest texture filtering for every draw from now on.
    void SetLinearFilter(bool on) { FLinear = on; }
    bool LinearFilter() const { return FLinear; }
    // 0 normal alpha blend, 1 additive.
    void SetBlendMode(int mode) { FBlendMode = mode; }
    int BlendMode() const { return FBlendMode; }

    // Textures and quads for the bitmap font. CreateTexture: w x h pixels 0xAARRGGBB, rows top-down.
    std::unique_ptr<TTexture> CreateTexture(int w, int h, const uint32_t* argbPixels);
    // Two triangles (0,1,2) and (0,2,3) with the current blend mode; a null texture fills with the colours.
    void DrawQuad(SDL_Texture* texture, const TQuadVertex corners[4]);
    int MaxTextureSize() const;

    // Frames that can be read back (SaveLastFrame, LastFramePixel) are drawn
    // into a texture and copied to the window. The software renderer always
    // keeps them; an accelerated one draws straight to the window, which is
    // cheaper, unless asked to keep them. Call between frames.
    void SetKeepFrames(bool on) { FKeepFrames = on; }
    bool KeepFrames() const { return FSoftware || FKeepFrames; }

    // The frame presented last, as PNG (tests and tools look at it). Call
    // between frames. False (LastError set) when that frame was not kept.
    bool SaveLastFrame(const std::string& path);
    // The last presented frame's pixel at (x, y), 0xAARRGGBB (tests); 0 when it was not kept.
    uint32_t LastFramePixel(int x, int y);
    // Scenes ended, also those not drawn.
    long long FramesPresented = 0;
    // Shows the last presented frame again, when it was kept (the desktop
    // uncovered the window while no frame runs). Call between frames.
    bool PresentLastFrame();
    long long FramesPresentedAgain = 0;

    // A picture over the last frame while no frame runs (the busy wait's
    // message box). PresentOver puts the last frame aside the first time,
    // then draws it and `draw` over it into the frame and presents that, so
    // PresentLastFrame and SaveLastFrame show the two together; EndOver puts
    // the frame back as it was and shows it. A frame that was not kept is
    // black under it. False when nothing is drawn (drawing off). Call
    // between frames.
    bool PresentOver(const std::function<void()>& draw);
    void EndOver();

    // With drawing off (headless runs that never look at a frame) every
    // clear, draw and present does nothing; the frame's own work goes on.
    // The last frame then reads as not kept.
    void SetDrawing(bool on) { FDrawing = on; }
    bool Drawing() const { return FDrawing && FRenderer != nullptr; }

    SDL_Renderer* Renderer() const { return FRenderer; }
    // Draw-side helpers: every draw goes into the frame (also one begun
    // without Clear), and a texture takes the screen's filter before a copy.
    void BindFrame();
    void PrepareTexture(SDL_Texture* texture) const;

private:
    SDL_Renderer* FRenderer = nullptr;
    SDL_Texture* FTarget = nullptr;   // frames draw here so the last one can be read back
    SDL_Texture* FUnder = nullptr;    // the last frame, put aside under PresentOver's picture
    bool FUnderKept = false;
    TForm* FForm = nullptr;
    bool FFullScreen = false;
    bool FShowMouseCursor = false;
    int FBlendMode = 0;
    bool FLinear = false;
    bool FSoftware = false;
    bool FKeepFrames = false;
    bool FFrameKept = false;   // the last presented frame is in FTarget
    bool FDrawing = true;
    // The kept frame onto the window, letterboxed, ready to present.
    void CopyKeptFrameToWindow();
};
