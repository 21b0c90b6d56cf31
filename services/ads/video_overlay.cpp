/*
 * Builds the full-screen picture of a playing local video from scene objects and removes it again.
 * open() puts everything under one root, so close() has only that root to destroy. While the video
 * runs, the provider feeds the remaining seconds into setSecondsLeft(), until rewardEarned() fixes
 * the bar and the text. The cards and the coin move by themselves through a VideoClip component on
 * the root.
 */
#include "services/ads/video_overlay.h"

#include <cmath>
#include <functional>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/time.h"

namespace everyfix {

namespace {

using ef::Color;
using ef::Image;
using ef::Object;
using ef::Text;
using ef::Vec2;

// Names without a folder are interface art.
ef::SpriteHandle art(const char* name) {
  // "coin.svg" becomes "assets/ui/coin.svg", while "assets/shared/bg_gameplay.svg" contains a
  // slash and is used as written.
  std::string n(name);
  return ef::TextureStore::instance().sprite(n.find('/') == std::string::npos ? "assets/ui/" + n : n);
}

// A null file gives a plain rectangle without a sprite. Raycast starts off so that decoration does
// not catch presses; the backdrop and the close button switch it back on.
Image* image(Object* parent, const char* name, const char* file, Vec2 pos, Vec2 size) {
  Object* o = parent->scene().createRect(name, parent, size);
  o->setAnchoredPosition(pos);
  auto* img = o->addComponent<Image>();
  if (file) img->sprite = art(file);
  img->preserveAspect = file != nullptr;
  img->raycast = false;
  return img;
}

Text* label(Object* parent, const char* name, Vec2 pos, Vec2 size, int fontSize) {
  Object* o = parent->scene().createRect(name, parent, size);
  o->setAnchoredPosition(pos);
  auto* t = o->addComponent<Text>();
  t->fontSize = fontSize;
  t->setColor(Color::white());
  t->outlineColor = Color::hex(0x1d3557);
  t->outlineWidth = 4;
  t->raycast = false;
  return t;
}

// The clip: cards slide from right to left and wrap around, a coin bobs and turns. Unscaled time:
// the game stands still underneath.
class VideoClip : public ef::Component {
 public:
  EF_COMPONENT(VideoClip)
  std::vector<Object*> cards;
  Object* coin = nullptr;
  float spacing = 340, speed = 220;  ///< reference pixels, pixels per second

  void update() override {
    t_ += ef::Time::unscaledDeltaTime();
    float span = spacing * static_cast<float>(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
      // Five cards make a span of 5 * 340 = 1700. After one second card 0 is at fmod(-220, 1700) =
      // -220, because fmod keeps the sign of its first argument; adding the span gives 1480.
      float x = std::fmod(spacing * static_cast<float>(i) - speed * t_, span);
      if (x < 0) x += span;
      // Moves the range 0..1700 to -680..1020, so 1480 lands at 800. A card 300 wide is fully
      // outside the 900-wide window at both ends, which hides the jump when it wraps.
      cards[i]->setAnchoredPosition({x - span / 2 + spacing / 2, 0});
    }
    if (coin) {
      coin->setAnchoredPosition({0, -250 + 30 * std::sin(t_ * 3.0f)});
      coin->setLocalScale({std::cos(t_ * 2.5f), 1});  // a coin turning about its upright axis
    }
  }

 private:
  float t_ = 0;
};
EF_REGISTER_COMPONENT(VideoClip);

class OverlayView : public VideoOverlay {
 public:
  // Removes the scene objects even when the owner drops the view without closing it. After an
  // earlier close() the root is null and this does nothing.
  ~OverlayView() override { close(); }

  void open(float lengthSeconds, std::function<void()> closeTapped) override {
    length_ = lengthSeconds;
    ef::Scene& s = ef::Engine::current().scene();
    Object* root = s.createRect(kVideoOverlayName, nullptr, {ef::kRefWidth, ef::kRefHeight});
    root->setPersistent(true);  // a scene load under the video must not take it away half-shown
    root_ = root;
    auto* canvas = root->addComponent<ef::Canvas>();
    canvas->sortingLayer = "UI";
    canvas->sortingOrder = kVideoOverlaySortingOrder;

    Image* backdrop = image(root, "Backdrop", nullptr, {0, 0}, {ef::kRefWidth, ef::kRefHeight});
    backdrop->setColor(Color{0.06f, 0.09f, 0.16f, 0.97f});
    backdrop->raycast = true;  // swallows presses meant for the paused game

    // image() keeps the aspect ratio whenever a file is given, so pieces that must fill their box
    // turn it off afterwards.
    image(root, "Frame", "panel.svg", {0, 120}, {980, 1100})->preserveAspect = false;
    Object* window = s.createRect("Window", root, {900, 620});
    window->setAnchoredPosition({0, 160});
    window->addComponent<ef::RectMask>();
    image(window, "Scenery", "assets/shared/bg_gameplay.svg", {0, 0}, {900, 620})->preserveAspect = false;

    auto* clip = root->addComponent<VideoClip>();
    // The number of icons sets the length of the loop. With three, the span would be 1020 and
    // cards would wrap at -340, in plain view inside the window.
    const char* icons[] = {"icon_hint.svg", "star_full.svg", "thumbs_up.svg", "hint_bulb.svg", "praise_trophy.svg"};
    for (const char* icon : icons) {
      Image* card = image(window, "Card", "chapter_card_frame.svg", {0, 0}, {300, 360});
      card->preserveAspect = false;
      card->type = ef::ImageType::Sliced;
      image(card->gameObject(), "Icon", icon, {0, 0}, {200, 200});
      clip->cards.push_back(card->gameObject());
    }
    clip->coin = image(root, "Coin", "coin.svg", {0, -250}, {170, 170})->gameObject();

    label(root, "Title", {0, 760}, {760, 120}, 72)->setText("Watch to the end");
    image(root, "Badge", "video_badge.svg", {0, 600}, {160, 160});
    image(root, "Progress", "loading_frame.svg", {0, -430}, {820, 70})->preserveAspect = false;
    fill_ = image(root, "Fill", "loading_fill.svg", {0, -430}, {800, 50});
    fill_->preserveAspect = false;
    fill_->type = ef::ImageType::Filled;
    fill_->fillMethod = ef::FillMethod::Horizontal;
    fill_->setFillAmount(0);
    countdown_ = label(root, "Countdown", {0, -540}, {1000, 100}, 56);
    // Fills in the countdown at once instead of waiting for the provider's next update. It needs
    // root_, length_ and countdown_, so it comes after they are set.
    setSecondsLeft(lengthSeconds);

    Image* close = image(root, "Close", "icon_close.svg", {430, 850}, {130, 130});
    close->raycast = true;
    auto* button = close->gameObject()->addComponent<ef::Button>();
    button->onClick.subscribe([closeTapped = std::move(closeTapped)] { closeTapped(); });
    close_ = button;
  }

  void setSecondsLeft(float seconds) override {
    // The provider goes on calling this with 0 after the reward; without the earned_ test that
    // would overwrite "Reward earned!".
    if (!root_ || earned_) return;
    // The bar shows the share already watched: 2 s left of 5 gives 1 - 2/5 = 0.6. A length of zero
    // gives a full bar instead of a division by zero.
    if (fill_) fill_->setFillAmount(length_ > 0 ? 1 - seconds / length_ : 1);
    // Rounding up shows 1.2 as "2 s", so the text does not reach 0 while time is left.
    if (countdown_) countdown_->setText("Reward in " + std::to_string(static_cast<int>(std::ceil(seconds))) + " s");
  }

  void rewardEarned() override {
    earned_ = true;
    if (fill_) fill_->setFillAmount(1);
    if (countdown_) countdown_->setText("Reward earned!");
  }

  void close() override {
    if (Object* r = root_.get()) r->scene().destroy(r);
    root_ = nullptr;
  }

 private:
  ef::Ref<Object> root_;
  ef::Ref<Image> fill_;
  ef::Ref<Text> countdown_;
  ef::Ref<ef::Button> close_;
  float length_ = 0;
  bool earned_ = false;
};

}  // namespace

// The provider is not used, but the parameter is needed to match OverlayFactory.
std::unique_ptr<VideoOverlay> makeVideoOverlay(LocalRewardedProvider&) { return std::make_unique<OverlayView>(); }

}  // namespace everyfix
