/*
 * Draws frames with GL and decides which frame buffers they pass through. Create builds the
 * context, the passes and the program cache in an Impl; Render then picks a target for the 3D view
 * (the window, a smaller texture, a multisample target or the kept frame), runs the scene pass,
 * brings the result to full size, draws the overlays on top and swaps. Off-screen targets are made
 * when a frame needs them and dropped when it does not, so their sizes and their zero or non-zero
 * fbo are state that Render and Screenshot share. GL calls need the context Create made current,
 * on that same thread.
 */
#include "engine/drivers/gl/gl_render_device.h"

#include <SDL.h>
#include "engine/drivers/gl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/drivers/gl/gl_overlay_pass.h"
#include "engine/drivers/gl/gl_program.h"
#include "engine/drivers/gl/gl_program_cache.h"
#include "engine/drivers/gl/gl_scene_passes.h"
#include "engine/drivers/gl/gl_shader_sources.h"
#include "engine/render/render_scale.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

namespace {

// Matches by substring because drivers add versions and sizes to the name: "llvmpipe (LLVM 15.0.6,
// 256 bits)" still counts. The search is case-sensitive. Create uses the answer to turn smoothing
// off.
bool IsSoftwareRenderer(const std::string& name) {
    for (const char* s : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (name.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

// Holds the window handle, which it does not own, and the GL objects, which it does. The context
// stays null until Create succeeds in making one, and the destructor relies on that, so an Impl
// abandoned halfway through Create still cleans up after itself.
struct GlRenderDevice::Impl {
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA8;
    };
    // Colour and depth render buffers behind a frame buffer object.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        GLuint texture = 0;  // the colour as a texture instead of `color`, to be sampled
        // GL ignores the name 0 on deletion, so this works for targets with either kind of colour,
        // for half-built ones and for empty ones. Setting the fields back to zero matters as much
        // as the deletion: a non-zero fbo is how the rest of the code tells that a target exists.
        void Release() {
            glDeleteFramebuffers(1, &fbo);
            GLuint rbos[] = {color, depth};
            glDeleteRenderbuffers(2, rbos);
            glDeleteTextures(1, &texture);
            *this = {};
        }
    };

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    int samples = 0;
    std::string renderer;
    std::unique_ptr<gl::ProgramCache> programs;
    std::unique_ptr<gl::ScenePasses> scene;
    std::unique_ptr<gl::OverlayPass> overlay;
    std::unordered_map<TextureId, Texture> textures;
    TextureId nextTexture = 1;
    GLuint white = 0;
    Target frame, multisample;
    int targetWidth = 0, targetHeight = 0;
    // The 3D view at a lower resolution when frames run long, scaled up into the window.
    Target scaled;
    int scaledWidth = 0, scaledHeight = 0;
    // Draws `scaled` over the window: a software rasteriser's scaling blit costs several times
    // a textured triangle over the same pixels.
    std::unique_ptr<gl::Program> stretch = std::make_unique<gl::Program>();
    GLuint stretchVao = 0;
    RenderScale renderScale;
    float fixedScale = 0;  // 0: chosen by frame time
    uint64_t lastPresent = 0;
    std::function<void()> afterOverlays;
    // Frames go straight to the window unless they must be read back after presenting
    // (screenshots) or smoothed (a multisample target is resolved through `frame`).
    bool keepFrames = false;
    bool windowDepth = false;
    uint64_t keptFrames = 0;

    // GL objects can only be deleted while their context is alive and current. Members are
    // destroyed after this body, when the context is already gone, so the passes and the stretch
    // program are reset by hand first. The program cache holds no GL objects and can go later.
    ~Impl() {
        if (!context) return;
        SDL_GL_MakeCurrent(window, context);
        scene.reset();
        overlay.reset();
        stretch.reset();
        glDeleteVertexArrays(1, &stretchVao);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white);
        frame.Release();
        multisample.Release();
        scaled.Release();
        SDL_GL_DeleteContext(context);
    }

    // `sampled`: the colour is a texture (read by a draw) instead of a render buffer.
    bool MakeTarget(Target* t, int w, int h, int msaa, std::string* error, bool sampled = false) {
        // Leaves the new frame buffer bound, so callers have to bind their own target afterwards.
        // On failure the names made so far stay in t, for the caller to release. The colour
        // texture has a single sample per pixel, so sampled goes with msaa 0: attachments with
        // different sample counts would make the frame buffer incomplete.
        glGenFramebuffers(1, &t->fbo);
        glGenRenderbuffers(1, &t->depth);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        if (sampled) {
            glGenTextures(1, &t->texture);
            glBindTexture(GL_TEXTURE_2D, t->texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture,
                                   0);
        } else {
            glGenRenderbuffers(1, &t->color);
            glBindRenderbuffer(GL_RENDERBUFFER, t->color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      t->color);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t->depth);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            if (error) *error = "frame buffer incomplete (" + std::to_string(status) + ")";
            return false;
        }
        return true;
    }

    // Frames land in `frame` (read back by screenshots) rather than in the window: when asked,
    // when smoothed, or when the window has no depth buffer to draw a full-size view into.
    bool Kept() const { return keepFrames || samples > 0 || !windowDepth; }

    // (Re)creates the off-screen targets at the drawable's size, which changes on resize.
    bool EnsureTargets(int w, int h, std::string* error) {
        if (frame.fbo && w == targetWidth && h == targetHeight) return true;
        frame.Release();
        multisample.Release();
        targetWidth = w;
        targetHeight = h;
        if (!MakeTarget(&frame, w, h, 0, error)) return false;
        // Only the loss of the plain frame target is an error. When the multisample one fails,
        // samples stays at 0 for the rest of the device's life, and Render looks at it again right
        // after this call.
        if (samples > 0 && !MakeTarget(&multisample, w, h, samples, nullptr)) {
            multisample.Release();
            samples = 0;  // drawing without smoothing beats not drawing
        }
        return true;
    }

    // Returns false with no target left when the driver refuses one, and Render then draws at full
    // size. The sizes are stored all the same, but the zero fbo makes the next call try again.
    bool EnsureScaled(int w, int h) {
        if (scaled.fbo && w == scaledWidth && h == scaledHeight) return true;
        scaled.Release();
        scaledWidth = w;
        scaledHeight = h;
        if (MakeTarget(&scaled, w, h, 0, nullptr, /*sampled=*/true)) return true;
        scaled.Release();
        return false;
    }

    // The smaller view over the whole of the bound frame buffer; false when the program is
    // not there (the caller blits instead).
    bool Stretch(int w, int h) {
        // Needs the destination bound and the 3D view finished in scaled.texture. The three
        // vertices take no attributes from buffers, yet a core context refuses to draw without a
        // vertex array, hence the empty one made on first use.
        if (!stretch->Use()) return false;
        if (!stretchVao) glGenVertexArrays(1, &stretchVao);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scaled.texture);
        glUniform1i(stretch->Uniform("uView"), 0);
        glBindVertexArray(stretchVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        return true;
    }

    // Seconds since the last frame was presented; 0 for the first.
    double FrameSeconds() {
        // Each call moves lastPresent on, so it belongs in a frame once; a second call would
        // report next to nothing. At 10,000,000 ticks per second, 160,000 ticks make 0.016.
        uint64_t now = SDL_GetPerformanceCounter();
        double seconds = lastPresent ? static_cast<double>(now - lastPresent) /
                                           static_cast<double>(SDL_GetPerformanceFrequency())
                                     : 0;
        lastPresent = now;
        return seconds;
    }

    // An unknown id gives the one-pixel white texture instead of failing. That includes 0, which
    // CreateTexture returns when it refuses a size; real ids start at 1.
    GLuint TextureFor(TextureId id, bool* alphaOnly) const {
        auto it = textures.find(id);
        *alphaOnly = it != textures.end() && it->second.format == TextureFormat::Alpha8;
        return it == textures.end() ? white : it->second.id;
    }
};

void GlRenderDevice::SetWindowAttributes(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // A frame drawn without smoothing goes straight to the window, which then needs depth
    // (a copy through an off-screen target costs a software rasteriser a whole extra pass).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(SDL_Window* window,
                                                       const GlDeviceOptions& options,
                                                       std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->gles = options.gles;
    impl->context = SDL_GL_CreateContext(window);
    if (!impl->context) {
        *error =
            std::string(options.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
            SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, impl->context);
    bool desktop = gl::IsDesktopGl();
    int version = gl::GlVersion();
    // SDL may hand out a context of another kind or version than requested. The version is major
    // times ten plus minor, so 3.3 is 33 and the message takes it apart with / 10 and % 10. A
    // newer one, such as 46 on the desktop, is accepted.
    if (desktop == options.gles || version < (options.gles ? 30 : 33)) {
        *error = "the context is " + std::string(desktop ? "OpenGL " : "OpenGL ES ") +
                 std::to_string(version / 10) + "." + std::to_string(version % 10) +
                 ", not the one asked for";
        return nullptr;
    }
    // Vsync where the driver has it; the platform's frame cap covers the rest.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        SDL_GL_SetSwapInterval(0);

    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    impl->renderer = name ? name : "unknown";
    if (options.realRendererName) {
        std::string real = options.realRendererName();
        if (!real.empty()) impl->renderer = real;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // This has to follow the lookup of the real name, or a masked software renderer would get
    // smoothing. On hardware the request is cut to what the driver offers: 4 asked with a limit of
    // 2 gives 2, and a negative request gives 0.
    impl->samples = IsSoftwareRenderer(impl->renderer)
                        ? 0
                        : std::clamp(options.msaaSamples, 0, static_cast<int>(maxSamples));
    int depthBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    // SDL reports what the window really got, which can be less than the 24 bits asked for. Under
    // 16 bits the window counts as having no depth, and Render sends full-size 3D views through
    // frame instead.
    impl->windowDepth = depthBits >= 16;

    impl->programs = std::make_unique<gl::ProgramCache>(options.programCacheDir);
    impl->scene = std::make_unique<gl::ScenePasses>();
    impl->overlay = std::make_unique<gl::OverlayPass>();
    // No check follows, because without this program Stretch returns false and Render falls back
    // to a blit. The scene and overlay passes have no such substitute, so their failure ends
    // Create.
    impl->stretch->Define("stretch", gl::kStretchVertex, gl::kStretchFragment, options.gles,
                          impl->programs.get());
    if (!impl->scene->Init(options.gles, impl->programs.get(), error) ||
        !impl->overlay->Init(options.gles, impl->programs.get(), error))
        return nullptr;

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &impl->white);
    glBindTexture(GL_TEXTURE_2D, impl->white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // GL's default minifying filter expects mipmaps, and a texture without them would be
    // incomplete and not sample as white; the explicit filter prevents that.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return std::unique_ptr<GlRenderDevice>(new GlRenderDevice(std::move(impl)));
}

GlRenderDevice::GlRenderDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderDevice::~GlRenderDevice() = default;

FrameSize GlRenderDevice::DrawableSize() const {
    FrameSize s;
    SDL_GL_GetDrawableSize(impl_->window, &s.width, &s.height);
    return s;
}

// Returns 0 for sizes that are not positive or are beyond the driver's limit. The store is filled
// with zeros because GL leaves it undefined when given no data, and parts that UpdateTexture has
// not reached may already be sampled.
TextureId GlRenderDevice::CreateTexture(int width, int height, TextureFormat format) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) return 0;
    Impl::Texture t{0, width, height, format};
    bool alpha = format == TextureFormat::Alpha8;
    std::vector<uint8_t> zeros(static_cast<size_t>(width) * height * (alpha ? 1 : 4), 0);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // One-byte pixels make rows that need not be a multiple of four: at width 5 the default
    // alignment of 4 would step 8 bytes per row and run past the end of zeros.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, width, height, 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    TextureId id = impl_->nextTexture++;
    impl_->textures.emplace(id, t);
    return id;
}

void GlRenderDevice::UpdateTexture(TextureId id, int x, int y, int width, int height,
                                   const void* pixels) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || !pixels) return;
    const Impl::Texture& t = it->second;
    // Only the part inside the texture is written, as the headless device does.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, t.width), y1 = std::min(y + height, t.height);
    if (x0 >= x1 || y0 >= y1) return;
    bool alpha = t.format == TextureFormat::Alpha8;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The source is clipped without a copy: GL is told the full row length and how much to skip.
    // With x = -3 and width = 10 on a wide enough texture, x0 is 0 and x1 is 7, so 3 pixels are
    // skipped and 7 written from rows 10 long.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0 - x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y0 - y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, alpha ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    // Unpack settings belong to the context, and CreateTexture sets only the alignment, so
    // leftovers from here would garble its next upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void GlRenderDevice::DestroyTexture(TextureId id) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    impl_->textures.erase(it);
}

void GlRenderDevice::Render(const Frame3D& frame, const std::vector<const DrawList2D*>& overlays) {
    Impl& d = *impl_;
    FrameSize size = DrawableSize();
    if (size.width <= 0 || size.height <= 0) return;  // minimised
    int w = size.width, h = size.height;
    auto texture = [&d](TextureId id, bool* alphaOnly) { return d.TextureFor(id, alphaOnly); };

    // The floor keeps a sane picture: about 390 pixels across the narrow side at the least.
    d.renderScale.SetFloor(std::clamp(390.0f / static_cast<float>(std::min(w, h)), 0.25f, 1.0f));
    float before = d.renderScale.scale();
    // For a window of 1920 by 1080 the floor set above is 390 / 1080, about 0.36.
    float scale = d.renderScale.Update(d.FrameSeconds());
    if (scale != before)
        Log::Info("Render", "3D view at " + std::to_string(std::lround(scale * 100)) +
                                " % of the window's size");
    int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
    // Scaling needs a smaller size and a working target. At 1280 by 720 and a scale of 0.6 the
    // view is 768 by 432; if that target cannot be made, scaled is false and the frame goes on at
    // full size.
    bool scaled = (sw < w || sh < h) && d.EnsureScaled(sw, sh);
    if (!scaled && d.scaled.fbo) d.scaled.Release(), d.scaledWidth = 0;
    // A multisample target resolves into `frame` (the window's format may differ from it).
    bool smooth = !scaled && d.samples > 0;
    // The window alone will do when frames need not be kept, no samples need resolving and the
    // depth test has somewhere to happen. A scaled view uses the depth buffer of its own target,
    // so it does not need the window's.
    bool keep = d.keepFrames || smooth || (!scaled && !d.windowDepth);
    if (keep) {
        if (!d.EnsureTargets(w, h, nullptr)) return;
        // EnsureTargets may just have given up on multisampling; multisample.fbo would then be 0,
        // which means the window.
        smooth = smooth && d.samples > 0;
    } else if (d.frame.fbo) {
        // Nothing is read back: on a software rasteriser a copy costs as much as a simple frame.
        d.frame.Release(), d.multisample.Release(), d.targetWidth = 0;
    }

    // The 3D view goes into the smaller or the multisample target when there is one, and is
    // then stretched or resolved into the frame; the 2D layers are drawn at full size on top.
    GLuint dest = keep ? d.frame.fbo : 0;
    GLuint scene = scaled ? d.scaled.fbo : smooth ? d.multisample.fbo : dest;
    int viewWidth = scaled ? sw : w, viewHeight = scaled ? sh : h;
    glBindFramebuffer(GL_FRAMEBUFFER, scene);
    d.scene->Draw(frame, viewWidth, viewHeight);
    if (scene != dest) {
        glBindFramebuffer(GL_FRAMEBUFFER, dest);
        // A multisample resolve needs rectangles of equal size, and they are equal here because
        // smooth excludes scaled. A scaled view gets to the blit only when the stretch program is
        // not there, and that is the one case where the filter matters.
        if (!scaled || !d.Stretch(w, h)) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest);
            glBlitFramebuffer(0, 0, viewWidth, viewHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                              scaled ? GL_LINEAR : GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, dest);
    d.overlay->Draw(overlays, w, h, texture);
    if (d.afterOverlays) {
        d.afterOverlays();
        glBindFramebuffer(GL_FRAMEBUFFER, dest);
    }
    if (dest) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, dest);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(d.window);
    // Counts kept frames in a row. It falls to 0 as soon as a frame bypasses the off-screen
    // target, so Screenshot can tell whether there is a stored picture to read.
    d.keptFrames = keep ? d.keptFrames + 1 : 0;
}

// Reads the last kept frame and not the window, whose back buffer is undefined after a swap. The
// size is the one the target was made with, so a resize since then does not matter.
bool GlRenderDevice::Screenshot(const std::string& pngPath, std::string* error) {
    Impl& d = *impl_;
    if (!d.Kept() && !d.keptFrames) {
        if (error) *error = "frames go straight to the window; keep them before drawing";
        return false;
    }
    if (d.keptFrames == 0 || !d.frame.fbo) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    int w = d.targetWidth, h = d.targetHeight;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up, PNG rows top-down; the picture on screen is opaque.
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    // With 3 rows, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int row = 0; row < h; ++row)
        std::memcpy(&flipped[static_cast<size_t>(row) * stride],
                    &pixels[static_cast<size_t>(h - 1 - row) * stride], stride);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(pngPath.c_str(), w, h, 4, flipped.data(), static_cast<int>(stride))) {
        if (error) *error = "cannot write " + pngPath;
        return false;
    }
    return true;
}

void GlRenderDevice::KeepFrames(bool keep) {
    impl_->keepFrames = keep;
    // Kept frames are compared and replayed: they must not depend on the machine's speed.
    SetRenderScale(impl_->fixedScale);
}

void GlRenderDevice::SetMergeOpaqueMeshes(bool merge) {
    impl_->scene->SetMergeOpaque(merge);
}

void GlRenderDevice::SetRenderScale(float scale) {
    Impl& d = *impl_;
    d.fixedScale = scale > 0 ? std::min(scale, 1.0f) : 0;
    d.renderScale.Fix(d.fixedScale > 0 ? d.fixedScale : d.keepFrames ? 1.0f : 0.0f);
}

float GlRenderDevice::renderScale() const {
    return impl_->renderScale.scale();
}

bool GlRenderDevice::drawsToWindow() const {
    return !impl_->Kept();
}

void GlRenderDevice::SetAfterOverlays(std::function<void()> draw) {
    impl_->afterOverlays = std::move(draw);
}

// Goes round Render entirely, so the kept frame and the frame timer stay as they were.
void GlRenderDevice::ClearAndPresent() {
    FrameSize size = DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.width, size.height);
    glClearColor(0.5f, 0.8f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(impl_->window);
}

GlRenderDevice::ProgramCounts GlRenderDevice::programCounts() const {
    const gl::ProgramStats& s = impl_->programs->stats();
    return {s.compiled, s.loaded, s.refused};
}

bool GlRenderDevice::programCacheEnabled() const {
    return impl_->programs->enabled();
}

bool GlRenderDevice::gles() const {
    return impl_->gles;
}

int GlRenderDevice::msaaSamples() const {
    return impl_->samples;
}

const std::string& GlRenderDevice::rendererName() const {
    return impl_->renderer;
}

void* GlRenderDevice::glContext() const {
    return impl_->context;
}

}  // namespace eng
