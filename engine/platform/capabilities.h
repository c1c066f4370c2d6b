// What the machine the game is built for can do. The one place that asks which host the
// build is for; code branches on these (if constexpr) instead of on the compiler's target.
#pragma once

namespace eng::capabilities {

#ifdef __EMSCRIPTEN__
// A browser page: no shared memory (so no threads), only OpenGL ES (WebGL 2), and a save
// folder that one page owns (the page guards against a second tab). Its main loop is the
// page's animation frames: the app's host file hands them the session.
inline constexpr bool kThreads = false;
inline constexpr bool kOnlyGles = true;
inline constexpr bool kDataDirLock = false;
#else
inline constexpr bool kThreads = true;
inline constexpr bool kOnlyGles = false;
inline constexpr bool kDataDirLock = true;
#endif

}  // namespace eng::capabilities
