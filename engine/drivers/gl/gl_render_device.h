// The OpenGL renderer: GL 3.3 core on the desktop, GLES 3.0 when asked (phones), one set of
// shaders for both. Frames are drawn straight to the window; with smoothing (a multisample
// target) or when frames are kept for Screenshot() they go through an off-screen frame buffer
// that is then copied to the window; a multisample target is resolved into the window. When frames
// run long the 3D view is drawn smaller and stretched over the window, the 2D layers still at full
// size (never for kept frames).
//
// This header stays free of GL and SDL headers; only the window handle is named.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/render_device.h"

struct SDL_Window;

namespace eng {

struct GlDeviceOptions {
    bool gles = false;
    bool vsync = true;
    int msaaSamples = 4;  // used only on a hardware renderer; software renderers get none
    // Where GL_RENDERER is masked (browsers), the driver's own name, asked once the context
    // exists: it tells a software rasteriser from a GPU.
    std::function<std::string()> realRendererName;
    // Where linked shader programs are kept between runs (a folder of the data directory);
    // empty: compiled every run.
    std::string programCacheDir;
};

class GlRenderDevice : public RenderDevice {
public:
    // Context attributes; call before creating the window.
    static void SetWindowAttributes(bool gles);
    // A context on a window created with SDL_WINDOW_OPENGL; nullptr and a reason on failure.
    static std::unique_ptr<GlRenderDevice> Create(SDL_Window* window,
                                                  const GlDeviceOptions& options,
                                                  std::string* error);
    ~GlRenderDevice() override;

    FrameSize DrawableSize() const override;
    TextureId CreateTexture(int width, int height, TextureFormat format) override;
    void UpdateTexture(TextureId id, int x, int y, int width, int height,
                       const void* pixels) override;
    void DestroyTexture(TextureId id) override;
    void Render(const Frame3D& frame, const std::vector<const DrawList2D*>& overlays) override;
    bool Screenshot(const std::string& pngPath, std::string* error) override;
    void KeepFrames(bool keep) override;
    // True while frames go straight to the window (no off-screen copy).
    bool drawsToWindow() const;
    // The fraction of the window's size the 3D view is drawn at, chosen by frame time.
    float renderScale() const;
    // Opaque meshes in one draw placed on the CPU (default) or instanced per primitive; both
    // draw the same picture.
    void SetMergeOpaqueMeshes(bool merge);
    // A fixed fraction instead, kept frames included; 0 goes back to choosing by frame time
    // (kept frames are then drawn at full size).
    void SetRenderScale(float scale);

    // Runs after the overlays, before the frame is presented (the developer UI draws there).
    void SetAfterOverlays(std::function<void()> draw);
    // Clears the window and presents, nothing else: the cost floor a frame is measured against.
    void ClearAndPresent();

    // Shader programs so far: compiled from source, taken from the cache, refused by the driver.
    struct ProgramCounts {
        int compiled = 0, loaded = 0, refused = 0;
    };
    ProgramCounts programCounts() const;
    bool programCacheEnabled() const;

    bool gles() const;
    int msaaSamples() const;
    const std::string& rendererName()
        const;                // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    void* glContext() const;  // the SDL_GLContext

    struct Impl;

private:
    explicit GlRenderDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
