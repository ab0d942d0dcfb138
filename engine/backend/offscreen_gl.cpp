/*
 * Makes an OpenGL ES 2 context on an EGL pixel buffer, so GL code can run with no window. create
 * goes through display, configuration, surface and context in the order EGL needs, and leaves the
 * context current on the calling thread. Each handle is stored in the object as soon as it exists,
 * so a failure at a later step lets the destructor release what was made.
 */
#include "backend/offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace wisp {

namespace {

// eglGetError reports the calling thread's latest EGL call and resets the code, so call this
// straight after the failure, before any other EGL call.
std::string eglError(const char* what) {
    char code[32];
    std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
    return std::string(what) + code;
}

// Matches whole names in a space-separated list: a bare strstr would also find a name that is only
// the start of a longer one. The p == list test comes first so that p[-1] is not read before the
// string.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// The surfaceless display needs no X server or GPU device; fall back to the default one.
EGLDisplay openDisplay() {
    // Asking without a display yields the client extensions; an EGL that does not support the
    // query returns null, which hasExtension takes as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::create(int width, int height, std::string* error) {
    // The nullptr becomes an empty unique_ptr at each return; error may be null when the caller
    // wants no reason.
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("the pixel buffer needs a positive size");
    std::unique_ptr<OffscreenGl> gl(new OffscreenGl);
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) return fail(eglError("no EGL display"));
    gl->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglError("EGL offers no OpenGL ES"));
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig can succeed with no match, so the count is checked as well. The sizes of 8
    // are minimums, not exact demands.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &found) || found < 1)
        return fail(eglError("no RGBA pixel-buffer configuration for ES 2"));
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) return fail(eglError("cannot make the pixel buffer"));
    gl->surface_ = surface;
    // Without this attribute EGL would make an ES 1 context.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail(eglError("cannot make an ES 2 context"));
    gl->context_ = context;
    if (!gl->makeCurrent()) return fail(eglError("cannot make the context current"));
    return gl;
}

// The context is released from the thread first, because EGL puts off destroying a context or
// surface that is still current. No display means that nothing else was made.
OffscreenGl::~OffscreenGl() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    eglReleaseThread();
}

// One surface serves for both drawing and reading. The binding belongs to the calling thread, so
// another thread must call this itself before using GL.
bool OffscreenGl::makeCurrent() { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }

// glGetString answers for the context current on this thread and gives null when there is none,
// which becomes an empty string here.
std::string OffscreenGl::renderer() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace wisp
