// "EngineDemo": a small landscape built from pictures drawn in code, with an interface panel on
// top, to see sprites, tiles, nine-slices, fills, texts and tweens draw together. "EngineDemoStill"
// is the same picture without its moving parts.
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace ef {

namespace {

// Turns its object and scrolls its sprite's texture: the demo's only moving part.
class DemoMotion : public Component {
 public:
  EF_COMPONENT(DemoMotion)
  float degreesPerSecond = 0;  ///< counter-clockwise
  Vec2 scrollPerSecond{};      ///< tiles per second
  void update() override {
    float dt = Time::deltaTime();
    if (degreesPerSecond != 0) object().setLocalRotation(object().localRotation() + degreesPerSecond * dt);
    if (auto* sr = object().getComponent<SpriteRenderer>(); sr && (scrollPerSecond.x != 0 || scrollPerSecond.y != 0)) {
      sr->uvOffset += scrollPerSecond * dt;
      sr->uvOffset = {sr->uvOffset.x - std::floor(sr->uvOffset.x), sr->uvOffset.y - std::floor(sr->uvOffset.y)};
    }
  }
  void fields(FieldVisitor& v) override {
    v.field("degreesPerSecond", degreesPerSecond);
    v.field("scrollPerSecond", scrollPerSecond);
  }
};
EF_REGISTER_COMPONENT(DemoMotion);

// --- pictures drawn in code (straight RGBA) -----------------------------------------------------

PixelImage blank(int w, int h) { return {w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)}; }

void put(PixelImage& img, int x, int y, Color c) {
  uint8_t* p = img.pixel(x, y);
  p[0] = static_cast<uint8_t>(clamp01(c.r) * 255 + 0.5f);
  p[1] = static_cast<uint8_t>(clamp01(c.g) * 255 + 0.5f);
  p[2] = static_cast<uint8_t>(clamp01(c.b) * 255 + 0.5f);
  p[3] = static_cast<uint8_t>(clamp01(c.a) * 255 + 0.5f);
}

PixelImage verticalGradient(int w, int h, Color top, Color mid, Color bottom) {
  PixelImage img = blank(w, h);
  for (int y = 0; y < h; ++y) {
    float t = static_cast<float>(y) / (h - 1);
    Color c = t < 0.6f ? Color::lerp(top, mid, t / 0.6f) : Color::lerp(mid, bottom, (t - 0.6f) / 0.4f);
    for (int x = 0; x < w; ++x) put(img, x, y, c);
  }
  return img;
}

// A disc with a soft glow around it; `core` is the solid radius as a fraction of the half size.
PixelImage sun(int size, Color body, Color glow, float core) {
  PixelImage img = blank(size, size);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      float solid = clamp01((core - d) * r * 0.5f + 0.5f);  // about a pixel of smoothing
      float halo = clamp01(1 - (d - core) / (1 - core));
      Color c = Color::lerp(glow, body, solid);
      c.a = std::max(solid, halo * halo * glow.a);
      put(img, x, y, c);
    }
  return img;
}

// One period of a rolling hill line, filled below; wraps seamlessly left to right.
PixelImage hills(int w, int h, Color fill, Color rim, float amplitude, float phase) {
  PixelImage img = blank(w, h);
  for (int x = 0; x < w; ++x) {
    float t = static_cast<float>(x) / w * 2 * kPi;
    float top = h * (0.45f - amplitude * (0.6f * std::sin(t + phase) + 0.4f * std::sin(2 * t + phase * 1.7f)));
    for (int y = 0; y < h; ++y) {
      float a = clamp01(y + 0.5f - top);
      if (a <= 0) continue;
      Color c = (y - top) < 10 ? Color::lerp(rim, fill, (y - top) / 10) : fill;
      c.a = a;
      put(img, x, y, c);
    }
  }
  return img;
}

// A rounded rectangle for nine-slice panels; the corner radius is the border to slice at.
PixelImage roundedRect(int w, int h, int radius, Color fill, Color edge, int edgeWidth) {
  PixelImage img = blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float cx = std::clamp(x + 0.5f, float(radius), float(w - radius));
      float cy = std::clamp(y + 0.5f, float(radius), float(h - radius));
      float d = radius - std::hypot(x + 0.5f - cx, y + 0.5f - cy);  // distance inside the edge
      if (d <= -0.5f) continue;
      Color c = d < edgeWidth ? edge : fill;
      c.a *= clamp01(d + 0.5f);
      put(img, x, y, c);
    }
  return img;
}

PixelImage ring(int size, float thickness) {
  PixelImage img = blank(size, size);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      float a = clamp01(std::min(r - 1 - d, d - (r - 1 - thickness)) + 0.5f);
      put(img, x, y, {1, 1, 1, a});
    }
  return img;
}

// A little flower: five round petals and a heart, for the spinning sprite.
PixelImage flower(int size) {
  PixelImage img = blank(size, size);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float px = x + 0.5f - r, py = y + 0.5f - r;
      float best = 1e9f;
      for (int k = 0; k < 5; ++k) {
        float a = k * 2 * kPi / 5;
        best = std::min(best, std::hypot(px - std::cos(a) * r * 0.5f, py - std::sin(a) * r * 0.5f) - r * 0.36f);
      }
      float heart = std::hypot(px, py) - r * 0.26f;
      if (heart < 0.5f) {
        put(img, x, y, {1.0f, 0.78f, 0.25f, clamp01(0.5f - heart)});
      } else if (best < 0.5f) {
        Color c = Color::lerp(Color::hex(0xff8fab), Color::hex(0xfb6f92), clamp01(std::hypot(px, py) / r));
        c.a = clamp01(0.5f - best);
        put(img, x, y, c);
      }
    }
  return img;
}

Object* spriteObject(Scene& s, const char* name, SpriteHandle sp, Vec2 pos, const char* layer, int order) {
  Object* o = s.create(name);
  o->setPosition(pos);
  auto* sr = o->addComponent<SpriteRenderer>();
  sr->setSprite(std::move(sp));
  sr->sortingLayer = layer;
  sr->sortingOrder = order;
  return o;
}

Text* label(Scene& s, Object* parent, const char* name, const char* text, int size, Vec2 pos, Vec2 box) {
  Object* o = s.createRect(name, parent, box);
  o->setAnchoredPosition(pos);
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = size;
  return t;
}

// `moving` false builds the same picture with nothing in motion (the idle-frame case).
void buildDemo(Scene& s, bool moving) {
  Object* cam = s.create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->backgroundColor = Color::hex(0x8ecae6);

  // Sky, stretched over the whole view (5.625 × 10 world units).
  Object* sky = spriteObject(s, "Sky",
                             makeSprite(verticalGradient(8, 256, Color::hex(0x3a86c8), Color::hex(0xa9d6f5),
                                                         Color::hex(0xffe5c4)), "sky", 8 / 5.7f),
                             {0, 0}, "Background", 0);
  // Sliced without a border stretches: the cheapest way to fill the view with a soft gradient.
  sky->getComponent<SpriteRenderer>()->drawMode = SpriteDrawMode::Sliced;
  sky->getComponent<SpriteRenderer>()->size = {5.7f, 10};

  Object* sunObj = spriteObject(s, "Sun", makeSprite(sun(384, Color::hex(0xfff3b0), Color{1, 0.85f, 0.5f, 0.55f}, 0.5f), "sun"),
                                {1.25f, 2.2f}, "Background", 1);
  if (moving) {
    sunObj->addComponent<DemoMotion>()->degreesPerSecond = 8;
    tween::localMoveY(sunObj, 1.9f, 1.8).ease(Ease::InOutSine).loops(-1, Loop::Yoyo);  // bobs gently
  }

  // Two rows of hills, tiled across the view and drifting at different speeds (texture scroll).
  struct Row { const char* name; uint32_t fill, rim; float amp, phase, y, height; int order; float speed; };
  const Row rows[] = {{"FarHills", 0x90be6d, 0xb5d99c, 0.18f, 0.3f, -1.2f, 3.0f, 2, 0.02f},
                      {"NearHills", 0x43aa8b, 0x6cc5a5, 0.14f, 2.1f, -2.6f, 3.0f, 3, 0.05f}};
  for (const Row& r : rows) {
    auto sp = makeSprite(hills(768, 384, Color::hex(r.fill), Color::hex(r.rim), r.amp, r.phase), r.name, 384 / r.height);
    Object* o = spriteObject(s, r.name, sp, {0, r.y}, "Background", r.order);
    auto* sr = o->getComponent<SpriteRenderer>();
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {5.8f, r.height};
    if (moving) o->addComponent<DemoMotion>()->scrollPerSecond = {r.speed, 0};
  }
  Object* ground = spriteObject(s, "Ground",
                                makeSprite(verticalGradient(8, 64, Color::hex(0x2d6a4f), Color::hex(0x245a42),
                                                            Color::hex(0x1b4332)), "ground", 8 / 5.8f),
                                {0, -4.4f}, "Default", 0);
  auto* gsr = ground->getComponent<SpriteRenderer>();
  gsr->drawMode = SpriteDrawMode::Sliced;
  gsr->size = {5.8f, 1.3f};

  // Stems stand behind the flower heads (same layer, lower order).
  auto stem = makeSprite(roundedRect(16, 64, 7, Color::hex(0x2d6a4f), Color::hex(0x2d6a4f), 0), "stem");
  struct Stem { Vec2 pos; float length; };
  for (Stem st : {Stem{{-1.55f, -0.95f}, 1.2f}, Stem{{1.7f, -1.3f}, 0.7f}}) {
    Object* o = spriteObject(s, "Stem", stem, st.pos, "Default", 0);
    auto* sr = o->getComponent<SpriteRenderer>();
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {0.07f, st.length};
  }
  Object* fl = spriteObject(s, "Flower", makeSprite(flower(256), "flower", 256 / 1.1f), {-1.55f, -0.35f}, "Default", 1);
  if (moving) fl->addComponent<DemoMotion>()->degreesPerSecond = -45;
  Object* small = spriteObject(s, "SmallFlower", makeSprite(flower(256), "flower", 256 / 0.6f), {1.7f, -0.95f},
                               "Default", 1);
  if (moving) small->addComponent<DemoMotion>()->degreesPerSecond = 70;

  // Interface: title on top, a panel with a dial near the bottom.
  Object* canvasObj = s.create("Canvas");
  canvasObj->addComponent<Canvas>()->sortingLayer = "UI";
  Text* title = label(s, canvasObj, "Title", "Everyfix", 150, {0, 700}, {1000, 220});
  title->setColor(Color::white());
  title->outlineColor = Color::hex(0x1d3557);
  title->outlineWidth = 6;
  Text* sub = label(s, canvasObj, "Subtitle", "Everyday trouble, fixed by hand", 52, {0, 560}, {960, 90});
  sub->setColor(Color::hex(0x1d3557));

  Object* panel = s.createRect("Panel", canvasObj, {860, 330});
  panel->setAnchoredPosition({0, -470});
  auto* pimg = panel->addComponent<Image>();
  auto panelSprite = std::make_shared<Sprite>(
      *makeSprite(roundedRect(128, 128, 48, Color{1, 1, 1, 0.9f}, Color::hex(0xffb703), 6), "panel"));
  for (float& b : panelSprite->border) b = 52;
  pimg->sprite = panelSprite;
  pimg->type = ImageType::Sliced;

  auto ringSprite = makeSprite(ring(256, 34), "ring");
  Object* track = s.createRect("DialTrack", panel, {230, 230});
  track->setAnchoredPosition({-260, 0});
  auto* timg = track->addComponent<Image>();
  timg->sprite = ringSprite;
  timg->setColor(Color::hex(0xe9ecef));
  Object* dial = s.createRect("Dial", track, {230, 230});
  auto* dimg = dial->addComponent<Image>();
  dimg->sprite = ringSprite;
  dimg->type = ImageType::Filled;
  dimg->fillMethod = FillMethod::Radial360;
  dimg->fillOrigin = 2;
  dimg->setFillAmount(0.7f);
  dimg->setColor(Color::hex(0xfb8500));
  label(s, track, "Percent", "70%", 64, {0, 0}, {200, 100})->setColor(Color::hex(0x1d3557));
  Text* note = label(s, panel, "Note", "Fix things by pressing, dragging and holding.", 44, {120, 0}, {470, 260});
  note->setColor(Color::hex(0x1d3557));
  note->alignment = TextAlign::MiddleLeft;
}

}  // namespace

void registerEngineDemo(Engine& engine) {
  engine.registerScene("EngineDemo", [](Scene& s) { buildDemo(s, true); });
  engine.registerScene("EngineDemoStill", [](Scene& s) { buildDemo(s, false); });
}

}  // namespace ef
