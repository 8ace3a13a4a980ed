#pragma once
// The one header through which the engine reaches OpenGL. On the desktop the functions come from libepoxy
// (OpenGL 3.3 core, or OpenGL ES 3.0 where the driver offers only that); in the browser from emscripten's OpenGL
// ES 3.0 headers, which it runs on WebGL 2. The renderer keeps to what both offer, and asks which one it got here.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Engine {

/// True on a desktop OpenGL context, false on OpenGL ES (phones, the browser's WebGL 2).
inline bool GlIsDesktop() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

/// The context's version as major × 10 + minor (33 for OpenGL 3.3, 30 for OpenGL ES 3.0).
inline int GlVersion() {
#if defined(__EMSCRIPTEN__)
    return 30; // WebGL 2 is OpenGL ES 3.0
#else
    return epoxy_gl_version();
#endif
}

} // namespace Engine

#if defined(__EMSCRIPTEN__)
/// OpenGL ES has only the float form; the renderer calls this one on desktop contexts alone.
inline void glClearDepth(double depth) { glClearDepthf(float(depth)); }
#endif
