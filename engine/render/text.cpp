/*
 * Turns a Text component's string into white pictures of its letters, one for the fill and, when
 * an outline width is set, a second for the outline. rendered() compares a key of the string, font
 * size, wrap width, outline width and alignment column with the last one. When the key differs it
 * takes a font from a shared cache and rasterises again; otherwise it returns the pictures it has.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/render/ui_graphics.h"

namespace ef {

namespace {

constexpr int kMaxFontSize = 600;  // reference pixels

// Open fonts by pixel size, kept for the whole run (a handful of sizes) and closed at exit.
struct FontCache {
  std::map<int, TTF_Font*> fonts;
  bool failed = false;
  ~FontCache() {
    for (auto& [size, f] : fonts) TTF_CloseFont(f);
    if (!fonts.empty()) TTF_Quit();
  }
};

TTF_Font* fontOfSize(int size) {
  static FontCache cache;
  // One failure ends further attempts, so a missing font is logged once rather than on every call.
  if (cache.failed) return nullptr;
  if (auto it = cache.fonts.find(size); it != cache.fonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    logWarning(std::string("Text: no font engine: ") + TTF_GetError());
    cache.failed = true;
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(EVERYFIX_FONT, size);
  if (!f) {
    logWarning(std::string("Text: cannot open font " EVERYFIX_FONT ": ") + TTF_GetError());
    cache.failed = true;
    return nullptr;
  }
  cache.fonts[size] = f;
  return f;
}

std::shared_ptr<Texture> renderLines(TTF_Font* font, const std::string& text, int wrapWidth, int align,
                                     int outline, const std::string& name) {
  // The cached font is shared between texts, so both settings are made on each call and the
  // outline is put back to 0 afterwards.
  TTF_SetFontOutline(font, outline);
  TTF_SetFontWrappedAlign(font, align);
  SDL_Color white{255, 255, 255, 255};
  // Width 0 breaks lines only at '\n'.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrapWidth);
  TTF_SetFontOutline(font, 0);
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return nullptr;
  PixelImage img{c->w, c->h, std::vector<uint8_t>(static_cast<size_t>(c->w) * c->h * 4)};
  // Copied row by row, since the surface's pitch may be wider than w * 4.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(img.pixel(0, y), static_cast<uint8_t*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return std::make_shared<Texture>(std::move(img), name);
}

}  // namespace

Text::Text() = default;
Text::~Text() = default;

const Text::Rendered& Text::rendered() {
  // The remainder is the column: LowerCenter, index 7, gives 1, the centre. The row plays no part
  // in the picture.
  int col = static_cast<int>(alignment) % 3;
  // Colour is not in the key: the letters are rasterised white, so a new colour needs no new
  // picture.
  Key k{text, fontSize, wrap ? static_cast<int>(object().rectSize().x) : 0, outlineWidth, col};
  if (k == key_) return rendered_;
  // Stored before any work, so a text that gave no picture is not tried again until the key
  // changes.
  key_ = k;
  rendered_ = {};
  if (text.empty() || fontSize <= 0) return rendered_;
  // Scene data can ask for anything; letters past a screen height only cost memory.
  TTF_Font* font = fontOfSize(std::min(fontSize, kMaxFontSize));
  if (!font) return rendered_;
  int align = col == 0 ? TTF_WRAPPED_ALIGN_LEFT : col == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT;
  std::string name = "text:" + text.substr(0, 24);
  rendered_.fill = renderLines(font, text, k.wrapWidth, align, 0, name);
  if (outlineWidth > 0) rendered_.outline = renderLines(font, text, k.wrapWidth, align, outlineWidth, name);
  ++renderCount_;
  return rendered_;
}

void Text::fields(FieldVisitor& v) {
  v.field("text", text);
  v.field("fontSize", fontSize);
  v.field("color", color_);
  v.field("alignment", alignment, {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
  v.field("wrap", wrap);
  v.field("outlineColor", outlineColor);
  v.field("outlineWidth", outlineWidth);
  v.field("raycastTarget", raycast);
}

EF_REGISTER_COMPONENT(Text);

}  // namespace ef
