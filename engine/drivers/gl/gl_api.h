// The OpenGL entry points the renderer uses: through libepoxy on the desktop, straight from
// the OpenGL ES 3.0 headers where the platform links them (WebGL 2 in a browser).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng::gl {

// The context's kind and version as major * 10 + minor (33 for OpenGL 3.3).
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

inline int GlVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace eng::gl
