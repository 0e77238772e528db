#pragma once

#include <EGL/egl.h>

#include <memory>
#include <string>

// An OpenGL ES 2 context on an off-screen pbuffer with 8 stencil bits, current on the creating
// thread: Mesa's surfaceless platform where there is no display, the default display otherwise.
class EglPbuffer {
public:
    // Null, with the reason in why, when no EGL display or context can be made here.
    static std::unique_ptr<EglPbuffer> create(int width, int height, std::string& why);
    ~EglPbuffer();
    EglPbuffer(const EglPbuffer&) = delete;
    EglPbuffer& operator=(const EglPbuffer&) = delete;

    // A phone losing its context: a fresh context becomes current and the old one, with every
    // texture and program in it, is destroyed.
    bool replaceContext();

    // The display this machine offers (initialised) and its configuration with pbuffers, OpenGL ES 2
    // and 8 stencil bits; false, with the reason in why, when there is none.
    static bool openDisplay(EGLDisplay& display, EGLConfig& config, std::string& why);

private:
    EglPbuffer() = default;

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};
