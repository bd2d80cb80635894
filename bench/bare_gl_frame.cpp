// The floor for start-up: a bare SDL program that opens the same kind of
// display as the game's headless run (a hidden 450 x 800 window, the opengl
// renderer, a 720 x 1280 target), draws one frame (a clear and one picture),
// waits for it to complete, and exits. It links SDL alone. The start-up
// measurement (tools/measure_start.py) times it beside the game's first drawn
// frame (tessarinth --headless --render --frames 1) and compares peak memory.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (!window) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_gl_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                       window ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!r) {
        std::fprintf(stderr, "bare_gl_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 720, 1280);
    // One 100 x 100 picture, so a texture upload and a textured draw are in the frame.
    std::vector<Uint32> px(100 * 100, 0xff3080e0u);
    SDL_Texture* pic = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 100, 100);
    SDL_UpdateTexture(pic, nullptr, px.data(), 100 * 4);
    SDL_SetTextureBlendMode(pic, SDL_BLENDMODE_BLEND);

    SDL_SetRenderTarget(r, window ? nullptr : canvas);
    SDL_SetRenderDrawColor(r, 44, 49, 60, 255);
    SDL_RenderClear(r);
    const SDL_Rect dst{310, 590, 100, 100};
    SDL_RenderCopy(r, pic, nullptr, &dst);
    if (window) SDL_RenderPresent(r);
    SDL_RenderFlush(r);
    SDL_Rect one{0, 0, 1, 1};
    Uint32 out = 0;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &out, 4);
    std::printf("first frame\n");
    std::fflush(stdout);

    SDL_DestroyTexture(pic);
    SDL_DestroyTexture(canvas);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
