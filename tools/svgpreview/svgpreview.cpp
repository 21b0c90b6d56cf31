// Renders SVG art to PNG files and one contact sheet, to look at the art the way the game draws it.
//
//   svgpreview OUT_DIR SCALE FILE.svg...
//   svgpreview --mock OUT_DIR        two phone screens built from the interface set
//
// Each file becomes OUT_DIR/<name>.png at SCALE × its natural size (and <name>_stretched.png, drawn
// through its slice borders, when it has any); OUT_DIR/contact_sheet.png shows
// them all, fitted into tiles over a light checker (so transparency shows), each with its name.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/art.h"
#include "engine/art/raster_file.h"

namespace {

// Pixels on the contact sheet: each cell is a 300 × 300 picture with a 28-pixel strip for its name
// below, so cells repeat every 328 pixels down and the sheet is 6 × 300 = 1800 wide.
constexpr int kTile = 300;
constexpr int kLabel = 28;
constexpr int kColumns = 6;

// Draws `src` over `dst` with its top left corner at (ox, oy), leaving out whatever falls outside.
// The alpha of `dst` is not touched, so it should be opaque already. With alpha 128, a source
// value of 200 over 100 gives about 150. An image of zero size draws nothing.
void blend(ef::PixelImage& dst, const ef::PixelImage& src, int ox, int oy) {
  for (int y = 0; y < src.height; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= dst.height) continue;
    for (int x = 0; x < src.width; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= dst.width) continue;
      const uint8_t* s = src.at(x, y);
      uint8_t* d = dst.at(dx, dy);
      float a = s[3] / 255.0f;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::lround(s[c] * a + d[c] * (1 - a)));
    }
  }
}

// The text as pixels, or an empty image when there is no font or the text cannot be rendered;
// blend takes an empty image without harm.
ef::PixelImage label(TTF_Font* font, const std::string& text) {
  ef::PixelImage img;
  if (!font) return img;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 30, 30, 255});
  if (!s) return img;
  // RGBA32 means the bytes lie in the order r, g, b, a on any machine, the order blend reads them
  // in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  img.width = rgba->w;
  img.height = rgba->h;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  // Copied row by row because a surface's pitch may be wider than its pixels.
  for (int y = 0; y < img.height; ++y)
    std::memcpy(img.at(0, y), static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, img.width * 4);
  SDL_FreeSurface(rgba);
  return img;
}

// Nearest-pixel nine-slice stretch, enough to check that borders sit where the art expects.
ef::PixelImage nineSlice(const ef::Art& art, int w, int h) {
  const ef::PixelImage& src = art.pixels;
  ef::SliceBorders b = art.slicePixels();
  ef::PixelImage out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  // Maps a destination coordinate to a source one along one axis. Borders keep their size, counted
  // from the nearer edge, and the middle is stretched. For 40 pixels with borders of 10 drawn at
  // 100: 5 stays 5, 95 becomes 40 - 5 = 35, and 50 is halfway through the middle, 10 + 0.5 × 20 =
  // 20.
  auto map = [](int d, int dstLen, int srcLen, float lo, float hi) {
    if (d < lo) return d;
    if (d >= dstLen - hi) return srcLen - (dstLen - d);
    // The divisor is kept at 1 or more, for borders that leave less than a pixel of middle.
    float t = (d - lo) / std::max(1.0f, dstLen - lo - hi);
    return static_cast<int>(lo + t * (srcLen - lo - hi));
  };
  for (int y = 0; y < h; ++y) {
    // The clamp keeps the row inside the source whatever the borders and the target size are.
    int sy = std::clamp(map(y, h, src.height, b.top, b.bottom), 0, src.height - 1);
    for (int x = 0; x < w; ++x) {
      int sx = std::clamp(map(x, w, src.width, b.left, b.right), 0, src.width - 1);
      std::memcpy(out.at(x, y), src.at(sx, sy), 4);
    }
  }
  return out;
}

// Two phone screens at half reference size built from the set: gameplay with its top bar, and a
// dialogue over the menu. Shows whether the pieces belong together.
int mockScreens(const std::string& out, const std::string& root) {
  ef::ArtLibraryDef def;
  def.assetRoot = root;
  ef::ArtLibrary lib(def);
  const float k = 0.5f;
  // Draws one piece onto a screen. x and y are in full reference units and are halved here, but w
  // and h are final pixels, which is why the calls below write sizes as 840 / 2. An axis left at 0
  // keeps the art's own size; giving either one sends the piece through nineSlice.
  auto put = [&](ef::PixelImage& dst, const std::string& file, float x, float y, int w = 0, int h = 0) {
    ef::ArtHandle a = lib.loadScaled(file, k);
    ef::PixelImage img = (w > 0 || h > 0) ? nineSlice(*a, w > 0 ? w : a->pixels.width, h > 0 ? h : a->pixels.height)
                                          : a->pixels;
    blend(dst, img, static_cast<int>(x * k), static_cast<int>(y * k));
  };
  std::string error;
  // A copy of the background's pixels, so drawing on it leaves the loaded art as it was. Pieces go
  // on in call order, later ones on top: the loading fill has to follow its frame.
  ef::PixelImage game = lib.loadScaled("assets/shared/bg_gameplay.svg", k)->pixels;
  put(game, "assets/ui/top_bar.svg", 0, 0);
  put(game, "assets/ui/icon_back.svg", 24, 10);
  put(game, "assets/ui/coin_badge.svg", 620, 20, 420 / 2);
  put(game, "assets/ui/icon_hint.svg", 860, 200);
  put(game, "assets/ui/icon_replay.svg", 860, 420);
  put(game, "assets/ui/icon_next.svg", 860, 640);
  put(game, "assets/ui/hint_bulb.svg", 420, 700);
  put(game, "assets/ui/loading_frame.svg", 180, 1700);
  put(game, "assets/ui/loading_fill.svg", 202, 1720);
  bool ok = ef::art::savePng(game, out + "/mock_gameplay.png", error);

  ef::PixelImage menu = lib.loadScaled("assets/shared/bg_menu.svg", k)->pixels;
  put(menu, "assets/shared/logo_mark.svg", 240, 120);
  put(menu, "assets/ui/panel.svg", 120, 760, 840 / 2, 900 / 2);
  put(menu, "assets/ui/ribbon.svg", 160, 700, 760 / 2);
  // Five stars 140 units apart, from x = 190 to 750, the first three full.
  for (int i = 0; i < 5; ++i)
    put(menu, i < 3 ? "assets/ui/star_full.svg" : "assets/ui/star_empty.svg", 190 + i * 140, 900);
  put(menu, "assets/ui/praise_burst.svg", 340, 1080);
  put(menu, "assets/ui/button_primary.svg", 180, 1480, 720 / 2);
  put(menu, "assets/ui/toggle_sound_on.svg", 160, 1700);
  put(menu, "assets/ui/toggle_music_off.svg", 440, 1700);
  put(menu, "assets/ui/toggle_vibration_on.svg", 720, 1700);
  // savePng stands before `ok`, so the second screen is written even when the first could not be.
  ok = ef::art::savePng(menu, out + "/mock_dialogue.png", error) && ok;
  std::printf("mock screens in %s (%d placeholders)\n", out.c_str(), lib.stats().failures);
  // Art that failed to load fails the run too, even though both pictures were saved.
  return ok && lib.stats().failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before the argument count below, which would turn these three arguments away.
  if (argc == 3 && std::string(argv[1]) == "--mock") {
    std::filesystem::create_directories(argv[2]);
    return mockScreens(argv[2], EVERYFIX_ASSET_DIR);
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OUT_DIR SCALE FILE.svg...\n", argv[0]);
    return 2;
  }
  std::string out = argv[1];
  float scale = std::stof(argv[2]);
  std::filesystem::create_directories(out);
  TTF_Init();
  // May be null when the font cannot be opened; label then gives empty images and the sheet has no
  // names.
  TTF_Font* font = TTF_OpenFont(EVERYFIX_FONT, 18);

  ef::ArtLibraryDef def;
  def.assetRoot = "";
  ef::ArtLibrary lib(def);
  int count = argc - 3;
  // Rounds up, so a last row that is only partly filled still gets its space: 7 files make (7 + 5)
  // / 6 = 2 rows.
  int rows = (count + kColumns - 1) / kColumns;
  ef::PixelImage sheet;
  sheet.width = kColumns * kTile;
  sheet.height = rows * (kTile + kLabel);
  sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      // Squares of 12 pixels in two light greys. The sheet is made opaque here because blend never
      // writes alpha.
      uint8_t v = ((x / 12 + y / 12) % 2) ? 236 : 250;
      uint8_t* p = sheet.at(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }

  int failures = 0;
  for (int i = 0; i < count; ++i) {
    std::string path = argv[3 + i];
    std::string name = std::filesystem::path(path).stem().string();
    ef::ArtHandle full = lib.loadScaled(path, scale);
    // A placeholder is still saved and shown on the sheet, but it makes the exit status 1.
    if (full->placeholder) ++failures;
    std::string error;
    if (!ef::art::savePng(full->pixels, out + "/" + name + ".png", error))
      std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());

    ef::Vec2 n = lib.naturalSize(path);
    // The largest scale that leaves 8 pixels free on each side. Art of 142 × 71 gives min(284 /
    // 142, 284 / 71) = 2, so it is drawn at 284 × 142. Art without a natural width is loaded at
    // scale 1.
    float fit = n.x > 0 ? std::min((kTile - 16) / n.x, (kTile - 16) / n.y) : 1.0f;
    // Loaded again at the tile's own scale, since blend copies pixel for pixel and cannot resize.
    ef::ArtHandle tile = lib.loadScaled(path, fit);
    // Cells fill row by row: file 7, counted from 0, lands in column 1 of row 1, at (300, 328).
    int cx = (i % kColumns) * kTile, cy = (i / kColumns) * (kTile + kLabel);
    blend(sheet, tile->pixels, cx + (kTile - tile->pixels.width) / 2, cy + (kTile - tile->pixels.height) / 2);
    if (full->slice.any()) {
      // The same picture stretched wider and taller through its slices, beside the plain one.
      ef::PixelImage wide = nineSlice(*full, full->pixels.width * 3 / 2, full->pixels.height * 5 / 4);
      if (!ef::art::savePng(wide, out + "/" + name + "_stretched.png", error))
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    }
    ef::PixelImage text = label(font, name);
    blend(sheet, text, cx + (kTile - text.width) / 2, cy + kTile + 2);
  }
  std::string error;
  if (!ef::art::savePng(sheet, out + "/contact_sheet.png", error)) std::fprintf(stderr, "sheet: %s\n", error.c_str());
  std::printf("%d files, %d failed; sheet: %s/contact_sheet.png\n", count, failures, out.c_str());
  // The font has to be closed before TTF_Quit shuts the library down.
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  return failures ? 1 : 0;
}
