// The OpenGL entry points the renderer uses: through libepoxy on the desktop, straight from
// the OpenGL ES 3.0 headers where the platform links them (WebGL 2 in a browser). Also
// whether the context is desktop OpenGL, and its version as major * 10 + minor (33 for
// OpenGL 3.3).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

namespace eng::gl {
inline bool IsDesktopGl() {
    return false;
}
inline int GlVersion() {
    return 30;  // WebGL 2
}
}  // namespace eng::gl
#else
#include <epoxy/gl.h>

namespace eng::gl {
inline bool IsDesktopGl() {
    return epoxy_is_desktop_gl();
}
inline int GlVersion() {
    return epoxy_gl_version();
}
}  // namespace eng::gl
#endif
