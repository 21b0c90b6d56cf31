// "MediaDemo": the game's own art through the texture store, with everything that moves on one
// screen: confetti mid-burst, a swinging hint bulb (animator), a bobbing coin and a pulsing
// button (tweens), a dirty medal to scrub clean (erase mask) and a lid to lift (page flip).
// A missing picture shows as the placeholder checker; the scene still builds and runs.
#include <cmath>
#include <cstdio>

#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/erase_mask.h"
#include "engine/fields.h"
#include "engine/page_flip.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/tween.h"

namespace ef {

namespace {

// Scrubbing by finger: the mask takes input from a press on it until the release (the way the
// levels' tools switch their masks), shows its progress, and wipes the rest at `completeAt`.
class DemoScrub : public Component {
 public:
  EF_COMPONENT(DemoScrub)
  float completeAt = 0.6f;
  Text* readout = nullptr;
  bool done = false;

  void start() override {
    auto* mask = object().getComponent<EraseMask>();
    if (!mask) return;
    mask->onProgress.subscribe([this, mask](float f) { progress(*mask, f); });
    // Somebody has had a go already: one diagonal swipe across the medal.
    mask->eraseStroke(object().transformPoint({-150, 120}), object().transformPoint({40, -130}));
  }
  void onPointerDown(const PointerEvent&) override { setInput(true); }
  void onPointerUp(const PointerEvent&) override { setInput(false); }
  bool handlesPointer() const override { return true; }
  void fields(FieldVisitor& v) override {
    v.field("completeAt", completeAt);
    v.field("readout", readout);
    v.field("done", done);
  }

 private:
  void setInput(bool on) {
    if (auto* mask = object().getComponent<EraseMask>()) mask->setInputEnabled(on && !done);
  }
  void progress(EraseMask& mask, float f) {
    if (!done && f >= completeAt) {
      done = true;
      mask.setInputEnabled(false);
      mask.fillInstantly();
      if (readout) readout->text = "Sparkling clean!";
      return;
    }
    if (readout && !done) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d%% clean", static_cast<int>(f * 100));
      readout->text = buf;
    }
  }
};
EF_REGISTER_COMPONENT(DemoScrub);

SpriteHandle art(const char* path) { return TextureStore::instance().sprite(path); }

Object* image(Scene& s, Object* parent, const char* name, SpriteHandle sp, Vec2 pos, Vec2 size,
              ImageType type = ImageType::Simple) {
  Object* o = s.createRect(name, parent, size);
  o->setAnchoredPosition(pos);
  auto* img = o->addComponent<Image>();
  img->sprite = std::move(sp);
  img->type = type;
  return o;
}

Text* label(Scene& s, Object* parent, const char* name, const char* text, int size, Vec2 pos, Vec2 box,
            Color color = Color::hex(0x3d2c1e)) {
  Object* o = s.createRect(name, parent, box);
  o->setAnchoredPosition(pos);
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->setColor(color);
  t->raycast = false;
  return t;
}

// Caked-on mud: blotchy browns from a few octaves of smooth noise, nearly opaque, round-cornered.
PixelImage mud(int w, int h, uint64_t seed) {
  Random rnd;
  rnd.seed(seed);
  const int g = 9;
  float lattice[4][g][g];
  for (auto& oct : lattice)
    for (auto& row : oct)
      for (float& v : row) v = rnd.range(0.0f, 1.0f);
  auto noise = [&](int o, float x, float y) {
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return lattice[o][j % g][i % g]; };
    return lerpf(lerpf(at(x0, y0), at(x0 + 1, y0), fx), lerpf(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
  };
  PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  const Color dark = Color::hex(0x4a3222), light = Color::hex(0x9c7a54);
  float radius = w * 0.12f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float n = 0, amp = 0.5f, sum = 0;
      for (int o = 0; o < 4; ++o, amp *= 0.5f) {
        float k = static_cast<float>(2 << o) / w;
        n += noise(o, x * k, y * k) * amp;
        sum += amp;
      }
      n /= sum;
      Color c = Color::lerp(dark, light, clamp01((n - 0.3f) * 2.2f));
      float cx = std::clamp(x + 0.5f, radius, w - radius), cy = std::clamp(y + 0.5f, radius, h - radius);
      float inside = clamp01(radius - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f);
      uint8_t* p = img.pixel(x, y);
      p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255), p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = static_cast<uint8_t>(inside * (0.9f + 0.1f * n) * 255);
    }
  return img;
}

void buildTopBar(Scene& s, Object* canvas) {
  Object* bar = image(s, canvas, "TopBar", art("assets/ui/top_bar.svg"), {0, 870}, {1080, 180}, ImageType::Sliced);
  image(s, bar, "Pause", art("assets/ui/icon_pause.svg"), {-440, 0}, {120, 120});
  label(s, bar, "Title", "Level 12", 64, {-40, 0}, {420, 100}, Color::white());
  Object* badge = image(s, bar, "CoinBadge", art("assets/ui/coin_badge.svg"), {340, 0}, {300, 100}, ImageType::Sliced);
  image(s, badge, "Coin", art("assets/ui/coin.svg"), {-100, 0}, {84, 84});
  label(s, badge, "Coins", "1,250", 52, {40, 0}, {180, 90}, Color::white());
}

void buildCards(Scene& s, Object* canvas) {
  Object* panel = image(s, canvas, "Panel", art("assets/ui/panel.svg"), {0, 260}, {1000, 780}, ImageType::Sliced);

  // Left: a medal under mud, partly scrubbed already.
  label(s, panel, "ScrubTitle", "Scrub it clean", 56, {-240, 270}, {440, 90});
  image(s, panel, "Medal", art("assets/ui/praise_medal.svg"), {-240, 20}, {340, 340});
  Object* dirt = image(s, panel, "Dirt", makeSprite(mud(340, 340, 12), "mud"), {-240, 20}, {340, 340});
  auto* mask = dirt->addComponent<EraseMask>();
  mask->brushRadius = 0.3f;  // about 58 reference pixels
  auto* scrub = dirt->addComponent<DemoScrub>();
  scrub->readout = label(s, panel, "CleanLabel", "0% clean", 48, {-240, -245}, {440, 80});

  // Right: a card lid over a thumbs-up, lifted a third of the way.
  label(s, panel, "LidTitle", "Lift the lid", 56, {240, 270}, {440, 90});
  image(s, panel, "Surprise", art("assets/ui/thumbs_up.svg"), {240, 20}, {300, 300});
  Object* cover = s.createRect("Cover", panel, {320, 360});
  cover->setAnchoredPosition({240, 20});
  auto* page = cover->addComponent<PageFlip>();
  page->front = art("assets/ui/question_card.svg");
  page->backColor = Color::hex(0xf3e9d2);
  page->setProgress(0.36f);
  Text* status = label(s, panel, "LidLabel", "Drag the corner", 48, {240, -245}, {440, 80});
  page->onFlipped.subscribe([status] { status->text = "Opened!"; });
}

void buildLowerRow(Scene& s, Object* canvas) {
  const char* icons[] = {"assets/ui/icon_hint.svg", "assets/ui/icon_replay.svg", "assets/ui/icon_home.svg",
                         "assets/ui/icon_next.svg"};
  const char* names[] = {"Hint", "Replay", "Home", "Next"};
  for (int i = 0; i < 4; ++i) image(s, canvas, names[i], art(icons[i]), {-330.0f + 220 * i, -260}, {170, 170});
  tween::scale(s.find("Canvas/Next"), 1.12f, 0.6).ease(Ease::InOutSine).loops(-1, Loop::Yoyo);

  // The hint bulb hangs from its top and swings (an animator clip); the coin bobs (a tween).
  Object* bulb = image(s, canvas, "HintBulb", art("assets/ui/hint_bulb.svg"), {-300, -450}, {170, 201});
  bulb->setPivot({0.5f, 1});
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->state("Swing", AnimationClip::make("swing").length(2).rotation("", {{0, 14}, {1, -14}, {2, 14}}, Interp::Smooth));
  bulb->addComponent<Animator>()->setController(ctrl);
  label(s, canvas, "Caption", "Everything that moves", 50, {0, -540}, {400, 160}, Color::hex(0x5b3a29));
  Object* coin = image(s, canvas, "BobbingCoin", art("assets/ui/coin.svg"), {300, -560}, {130, 130});
  tween::anchorMoveY(coin, -500, 0.8).ease(Ease::InOutSine).loops(-1, Loop::Yoyo);

  Object* play = image(s, canvas, "PlayButton", art("assets/ui/button_primary.svg"), {0, -800}, {480, 160},
                       ImageType::Sliced);
  label(s, play, "Label", "Play", 72, {0, 6}, {400, 120}, Color::white());
}

void buildMediaDemo(Scene& s) {
  Object* cam = s.create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->backgroundColor = Color::hex(0x2b2d42);

  Object* bg = s.create("Background");
  auto* bgr = bg->addComponent<SpriteRenderer>();
  bgr->setSprite(art("assets/shared/bg_gameplay.svg"));
  bgr->sortingLayer = "Background";
  bgr->drawMode = SpriteDrawMode::Sliced;  // stretched over the view whatever the picture's size
  bgr->size = {5.625f, 10};

  Object* canvas = s.create("Canvas");
  canvas->addComponent<Canvas>()->sortingLayer = "UI";
  buildTopBar(s, canvas);
  buildCards(s, canvas);
  buildLowerRow(s, canvas);

  // Confetti from both lower corners, above the interface.
  for (float side : {-1.0f, 1.0f}) {
    Object* fx = s.create(side < 0 ? "ConfettiLeft" : "ConfettiRight");
    fx->setPosition({side * 2.2f, -2.4f});
    fx->setLocalRotation(side * 22);
    ParticleSettings c = presets::confettiBurst();
    c.playOnAwake = true;
    c.sortingLayer = "UI";
    c.bursts.front().count = 45;
    fx->addComponent<ParticleSystem>(c)->setSeed(side < 0 ? 3 : 4);
  }
}

}  // namespace

void registerMediaDemo(Engine& engine) { engine.registerScene("MediaDemo", buildMediaDemo); }

}  // namespace ef
