#pragma once

namespace engine {

// Surface bits the app asks for; clipping nodes need the stencil bits.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The app delegate the platform drives, all on the main thread: the context attributes first, then
// applicationDidFinishLaunching once, then background and foreground alternately. The host must set
// the view's frame size before the launch. One delegate exists at a time; a new one replaces the last
// as the instance.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Null when no delegate exists.
    static Application* getInstance();

    virtual GLContextAttrs glContextAttrs() const { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
