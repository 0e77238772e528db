#pragma once

#include <functional>
#include <string>

namespace engine {

// Bits of the GL context the platform creates for the app.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The app as the platform host sees it. The host asks for the context attributes, reports once that
// launching has finished, then alternates background and foreground. All on the main thread.
//
// At most one application lives at a time; constructing one makes it the current one.
class Application {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Opens the page in the outside browser or store. Without an opener installed (headless) the
    // address is not opened and false is returned.
    static bool openURL(const std::string& url);
    // Null restores the headless behaviour.
    static void setUrlOpener(UrlOpener opener);
};

} // namespace engine
