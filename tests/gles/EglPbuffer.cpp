/*
 * Builds an off-screen OpenGL ES 2 context and takes it down again. Creation opens a display,
 * picks a configuration, makes a surface and a context, and binds them to the calling thread. If a
 * step fails, the reason goes into `why` and the destructor of the half-built object releases
 * whatever handles were set. EGL binds a context per thread, so replacing and destroying belong on
 * the thread that created it.
 */
#include "EglPbuffer.h"

#include <EGL/eglext.h>

#include <cstring>

namespace {

EGLDisplay findDisplay() {
    // Asking without a display returns the client extensions, or null where EGL does not support
    // that query, so null is ruled out before the search.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions != nullptr && std::strstr(extensions, "EGL_MESA_platform_surfaceless") != nullptr) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) {
                return display;
            }
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

EGLContext newContext(EGLDisplay display, EGLConfig config) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // The context shares nothing with another one, so textures and programs do not carry over to a
    // replacement.
    return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

} // namespace

bool EglPbuffer::openDisplay(EGLDisplay& display, EGLConfig& config, std::string& why) {
    display = findDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        why = "no EGL display on this machine";
        // Cleared so that the destructor does not terminate a display that was never initialised.
        display = EGL_NO_DISPLAY;
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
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
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    // The call can succeed with no match, hence the check on count. On this failure the display
    // stays initialised and its holder has to terminate it, as the destructor does for create.
    if (eglChooseConfig(display, wanted, &config, 1, &count) != EGL_TRUE || count < 1) {
        why = "no EGL configuration with an OpenGL ES 2 pbuffer and 8 stencil bits";
        return false;
    }
    return true;
}

std::unique_ptr<EglPbuffer> EglPbuffer::create(int width, int height, std::string& why) {
    std::unique_ptr<EglPbuffer> egl(new EglPbuffer());
    if (!openDisplay(egl->display_, egl->config_, why)) {
        return nullptr;
    }
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    egl->surface_ = eglCreatePbufferSurface(egl->display_, egl->config_, size);
    egl->context_ = newContext(egl->display_, egl->config_);
    // Both handles are checked together, since the destructor frees either one if the other is
    // missing.
    if (egl->surface_ == EGL_NO_SURFACE || egl->context_ == EGL_NO_CONTEXT ||
        eglMakeCurrent(egl->display_, egl->surface_, egl->surface_, egl->context_) != EGL_TRUE) {
        why = "no OpenGL ES 2 context on an EGL pbuffer";
        return nullptr;
    }
    return egl;
}

bool EglPbuffer::replaceContext() {
    EGLContext fresh = newContext(display_, config_);
    if (fresh == EGL_NO_CONTEXT || eglMakeCurrent(display_, surface_, surface_, fresh) != EGL_TRUE) {
        return false;
    }
    // The old context goes only once the new one is current, so a false return leaves context_ as
    // it was.
    eglDestroyContext(display_, context_);
    context_ = fresh;
    return true;
}

EglPbuffer::~EglPbuffer() {
    if (display_ == EGL_NO_DISPLAY) {
        return;
    }
    // EGL puts off destroying a context or surface while it is current, so both are unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) {
        eglDestroyContext(display_, context_);
    }
    if (surface_ != EGL_NO_SURFACE) {
        eglDestroySurface(display_, surface_);
    }
    eglTerminate(display_);
    eglReleaseThread();
}
