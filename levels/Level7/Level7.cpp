/*
 * Carries the level from the dirt's progress reports to its ending. Enabling it may pick a design,
 * which points the three mask fields and the sponge at one EraseMask; progress_ listens to that
 * mask and hands its reports to OnCompleteRinse(). The winning report latches, fills the mask and
 * starts the coroutine that removes the sponge and clears the level.
 */
#include "levels/Level7/Level7.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level7/Level7SpungTool.h"

namespace everyfix {

namespace {
// The flick, in seconds, degrees and world units.
constexpr float kFlickDelay = 0.5f;
constexpr float kTiltDegrees = 30, kTiltTime = 0.5f, kTiltSlide = -2;
constexpr float kTipDegrees = -30, kTipTime = 0.2f, kFlyTime = 1.0f;
}  // namespace

void Level7::onEnable() {
  // Once per visit: a restart builds the level afresh, and a second design step would skip one.
  if (!designShown_) {
    designShown_ = true;
    if (!isSimple()) Change();
  }
  // Until start() has run, the listening is left to it; a later enable restores what onDisable()
  // stopped.
  if (started_) listen();
}

void Level7::start() {
  started_ = true;
  listen();
}

void Level7::onDisable() { progress_.stop(); }
void Level7::onDestroy() { progress_.stop(); }

void Level7::listen() { progress_.listen(_script, [this](float f) { OnCompleteRinse(f); }); }

void Level7::Change() {
  const int r = nextDesign(static_cast<int>(allPlates.size()));
  if (r < 0) return;
  const auto d = static_cast<size_t>(r);
  // Plates and dirt layers are paired by index: with d = 1, only the second of each stays active.
  for (size_t i = 0; i < allPlates.size(); ++i)
    if (allPlates[i]) allPlates[i]->setActive(i == d);
  for (size_t i = 0; i < allDirtLayers.size(); ++i)
    if (allDirtLayers[i]) allDirtLayers[i]->setActive(i == d);
  if (d >= allDirtLayers.size() || !allDirtLayers[d]) return;
  auto* mask = allDirtLayers[d]->getComponent<ef::EraseMask>();
  if (!mask) return;
  if (d < allDirtSprites.size() && allDirtSprites[d]) mask->setSprite(allDirtSprites[d]);
  _scratchCard = _scratchCardManager = _script = mask;
  if (_spungTool) _spungTool->setMask(mask);
  // A change made after start() must listen afresh, because the listener was given the former
  // mask.
  if (started_) listen();
}

void Level7::OnCompleteRinse(float progress) {
  if (progress < completeAt || isSpungCompleted) return;
  isSpungCompleted = true;  // first: the fill below reports once more
  if (_scratchCard) _scratchCard->fillInstantly();
  if (_spungTool) {
    _spungTool->is_dragable = false;
    _spungTool->is_allowed_to_return = false;
    // The effects are stopped by hand because the sponge's update() returns early once is_dragable
    // is false.
    _spungTool->StopVibNSound();
  }
  startSequence(flickSponge());
}

ef::Sequence Level7::flickSponge() {
  co_await ef::wait(kFlickDelay);
  if (_spungTool) {
    ef::Object* sponge = _spungTool->gameObject();
    ef::tween::rotate(sponge, kTiltDegrees, kTiltTime);
    // The rotation is started without waiting and runs alongside the slide; only the slide is
    // awaited. With the pause before and the flight after, the level is cleared about 2 s after
    // the win.
    co_await ef::tween::moveX(sponge, sponge->position().x + kTiltSlide, kTiltTime).finished();
    ef::tween::rotate(sponge, kTipDegrees, kTipTime);
    co_await ef::tween::moveX(sponge, flickAwayX, kFlyTime).finished();
    sponge->setActive(false);
  }
  // A level that was already cleared stops here, so it is not restarted a second time.
  if (!markCleared()) co_return;
  if (!isSimple()) ResetLevelWithAd();
}

void Level7::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("_scratchCard", _scratchCard);
  v.field("_scratchCardManager", _scratchCardManager);
  v.field("_script", _script);
  v.field("_spungTool", _spungTool);
  v.field("isSpungCompleted", isSpungCompleted);
  v.field("allPlates", allPlates);
  v.field("allDirtLayers", allDirtLayers);
  ef::spriteListField(v, "allDirtSprites", allDirtSprites);
  v.field("completeAt", completeAt);
  v.field("flickAwayX", flickAwayX);
}

EF_REGISTER_LEVEL(Level7);

}  // namespace everyfix
