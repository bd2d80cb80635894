#pragma once
// Plain test pictures of fixed sizes under a temporary resource root, so the
// board and widget tests do not depend on the game's art. Each picture is a
// BMP under the name the game asks for (the loader goes by content).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace testpics {

// Cell pictures are 92 x 80, like a hexagon of radius 46.
constexpr int CELL_W = 92, CELL_H = 80;

inline bool writePicture(const std::string& root, const std::string& name, int w, int h, Uint32 rgb)
{
    const std::filesystem::path p = std::filesystem::path(root) / name;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255));
    const bool ok = SDL_SaveBMP(s, p.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Every picture the board scene and its pieces name, plus digit sets.
inline void writeBoardPictures(const std::string& root)
{
    char name[64];
    const Uint32 colours[9] = {0xe05050, 0xe0a050, 0xe0e050, 0x50e050, 0x50e0e0, 0x5050e0, 0xa050e0, 0xe050a0, 0x909090};
    for (int c = 0; c < 9; ++c) {
        std::snprintf(name, sizeof name, "res/ingame/hexa%d.webp", c);
        writePicture(root, name, CELL_W, CELL_H, colours[c]);
    }
    for (const char* n : {"res/ingame/hexa100.webp", "res/ingame/hexa101.webp", "res/ingame/hexa_hp.webp",
                          "res/ingame/hexa_ice.webp", "res/ingame/hexa_gray.webp", "res/ingame/made_b.webp",
                          "res/ingame/made_w.webp", "res/ingame/line_b.webp", "res/ingame/line_w.webp"})
        writePicture(root, n, CELL_W, CELL_H, 0xc0c0c0);
    for (int i = 0; i <= 8; ++i) {
        std::snprintf(name, sizeof name, "res/ingame/hexa_gameover%d.webp", i);
        writePicture(root, name, CELL_W, CELL_H, 0x303030 + 0x101010 * Uint32(i));
    }
    for (const char* n : {"res/ingame/pause.webp", "res/ingame/item_minus.webp", "res/ingame/item_plus.webp",
                          "res/ingame/item_cancel.webp"})
        writePicture(root, n, 80, 80, 0x8080ff);
    writePicture(root, "res/ingame/hexa_board.webp", 660, 640, 0x404040);
    writePicture(root, "res/ingame/hexa_board2.webp", 660, 640, 0x404040);
    writePicture(root, "res/popup/popup.webp", 720, 164, 0xf0f0f0);
    const std::string glyphs = "0123456789xs";
    for (const char* prefix : {"res/ingame/num_score", "res/result/num_best", "res/ingame/item_num", "res/ingame/num_hp", "res/test/num"})
        for (char g : glyphs) {
            std::snprintf(name, sizeof name, "%s%c.webp", prefix, g);
            writePicture(root, name, 20, 28, 0x202020);
        }
}

// One picture root per test process, written on first use and removed at exit.
inline const std::string& sharedRoot()
{
    static const std::string root = [] {
        std::string dir = (std::filesystem::temp_directory_path() / ("tess-pics-" + std::to_string(getpid()))).string() + "/";
        writeBoardPictures(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("tess-pics-" + std::to_string(getpid())), ec);
        });
        return dir;
    }();
    return root;
}

} // namespace testpics
