// The yardstick for the player's own figures: the least an SDL2 program does to show the splash on
// the renderer the headless player uses (a hidden OpenGL window on the offscreen driver, or SDL's
// software renderer into a target texture), and, given a list of quads, the same drawing repeated
// frame after frame. It links SDL2 and SDL2_image only.
//
//   kobaru-anchor [--software] [--frame WxH] [--quads FILE --frames N] splash.png
//
// FILE holds one quad a line, "width height" in frame pixels, each drawn from the splash picture.
// With --quads it prints "frames N seconds S fps F" on stdout.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Options {
    bool software = false;
    int width = 720;
    int height = 1280;
    std::string quadsFile;
    int frames = 600;
    std::string splash;
};

struct Quad {
    float width = 0;
    float height = 0;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--software") {
            options.software = true;
        } else if (arg == "--frame" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0) {
                return false;
            }
        } else if (arg == "--quads" && hasValue) {
            options.quadsFile = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && options.splash.empty()) {
            options.splash = arg;
        } else {
            return false;
        }
    }
    return !options.splash.empty() && options.frames > 0;
}

std::vector<Quad> readQuads(const std::string& file) {
    std::vector<Quad> quads;
    std::ifstream in(file);
    Quad quad;
    while (in >> quad.width >> quad.height) {
        quads.push_back(quad);
    }
    return quads;
}

// The player's headless renderer; -1 (SDL's first choice) when there is none of that name.
int openglDriverIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) {
            return i;
        }
    }
    return -1;
}

int fail(const char* what) {
    std::fprintf(stderr, "kobaru-anchor: %s: %s\n", what, SDL_GetError());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs("usage: kobaru-anchor [--software] [--frame WxH] [--quads FILE --frames N] splash.png\n", stderr);
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return fail("SDL_Init");
    }
    SDL_Window* window = nullptr;
    SDL_Surface* home = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (options.software) {
        home = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = home != nullptr ? SDL_CreateSoftwareRenderer(home) : nullptr;
    } else {
        window = SDL_CreateWindow("anchor", 0, 0, options.width, options.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer =
            window != nullptr ? SDL_CreateRenderer(window, openglDriverIndex(), SDL_RENDERER_TARGETTEXTURE) : nullptr;
    }
    if (renderer == nullptr) {
        return fail("no renderer");
    }
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, options.width, options.height);
    if (target == nullptr || SDL_SetRenderTarget(renderer, target) != 0) {
        return fail("no frame target");
    }
    SDL_Texture* splash = IMG_LoadTexture(renderer, options.splash.c_str());
    if (splash == nullptr) {
        return fail(options.splash.c_str());
    }
    int splashWidth = 0;
    int splashHeight = 0;
    SDL_QueryTexture(splash, nullptr, nullptr, &splashWidth, &splashHeight);
    SDL_SetTextureBlendMode(splash, SDL_BLENDMODE_BLEND);
    uint32_t pixel = 0;
    const SDL_Rect corner{0, 0, 1, 1};
    const auto drawSplash = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, splash, nullptr, nullptr);
        // As the player does: reading a pixel back waits until the frame is drawn.
        SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    };
    drawSplash();

    int status = 0;
    if (!options.quadsFile.empty()) {
        const std::vector<Quad> quads = readQuads(options.quadsFile);
        if (quads.empty()) {
            std::fprintf(stderr, "kobaru-anchor: no quads in %s\n", options.quadsFile.c_str());
            status = 1;
        } else {
            const auto start = std::chrono::steady_clock::now();
            for (int frame = 0; frame < options.frames; ++frame) {
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
                for (size_t i = 0; i < quads.size(); ++i) {
                    // Spread over the frame and moving a little, so that no two frames are alike.
                    const float x = static_cast<float>((i * 37 + frame) % options.width) - quads[i].width / 2;
                    const float y = static_cast<float>((i * 61 + frame) % options.height) - quads[i].height / 2;
                    const SDL_FRect where{x, y, quads[i].width, quads[i].height};
                    const SDL_Rect from{0, 0, std::min(splashWidth, static_cast<int>(quads[i].width) + 1),
                                        std::min(splashHeight, static_cast<int>(quads[i].height) + 1)};
                    SDL_RenderCopyF(renderer, splash, &from, &where);
                }
                SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("frames %d seconds %.3f fps %.1f\n", options.frames, seconds, options.frames / seconds);
        }
    }
    SDL_DestroyTexture(splash);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    if (home != nullptr) {
        SDL_FreeSurface(home);
    }
    SDL_Quit();
    return status;
}
