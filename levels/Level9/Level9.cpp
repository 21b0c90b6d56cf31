/*
 * Takes the level from a locked lid to its restart. start() locks the lid and subscribes to its
 * flip, unlock() frees it after the delay, and update() then curls the resting corner frame by
 * frame. The flip leads to OnFlipped(), which clears the level and, outside simple play, schedules
 * the restart; designs are likewise chosen only outside simple play.
 */
#include "levels/Level9/Level9.h"

#include <algorithm>

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/time.h"

namespace everyfix {

void Level9::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (designChosen_ || isSimple()) return;
  designChosen_ = true;
  ChangeBoxes();
}

void Level9::start() {
  if (!cover) return;
  cover->interactable = false;
  cover->onFlipped.subscribe([this] { OnFlipped(); });
  startSequence(unlock());
}

ef::Sequence Level9::unlock() {
  co_await ef::wait(startDelay);
  // A lid already turned when the wait ends stays locked, as OnFlipped() left it.
  if (cover && !cover->flipped()) cover->interactable = true;
}

void Level9::update() { liftCorner(); }

// The dog-ear: while the lid lies free and untouched, its corner rises to `cornerCurl`.
void Level9::liftCorner() {
  if (!cover || !cover->interactable || cover->flipped() || cover->dragging() || cover->settling()) return;
  const float p = cover->progress();
  if (p >= cornerCurl - 1e-4f) return;
  // The clamp stops the corner exactly at `cornerCurl`: at the default 0.3 per second, 0.06 is
  // reached in 0.2 s.
  cover->setProgress(std::min(cornerCurl, p + curlSpeed * ef::Time::deltaTime()));
}

int Level9::ChangeBoxes() {
  design_ = nextDesign(static_cast<int>(allBoxes.size()));
  if (design_ < 0) return -1;
  if (boxImageRender) boxImageRender->sprite = allBoxes[design_];
  // With fewer wallpapers than boxes, the current wallpaper stays.
  if (screenImageRender && design_ < static_cast<int>(allScreens.size()))
    screenImageRender->sprite = allScreens[design_];
  return design_;
}

void Level9::OnFlipped() {
  if (cover) cover->interactable = false;
  // A repeated notification stops here, before a second sound or restart.
  if (!markCleared()) return;
  playSound(flipSound);
  if (holaScreen) holaScreen->setActive(true);
  if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevel(); });
}

void Level9::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("cover", cover);
  v.field("lid", lid);
  v.field("holaScreen", holaScreen);
  v.field("flipSound", flipSound);
  v.field("boxImageRender", boxImageRender);
  v.field("screenImageRender", screenImageRender);
  ef::spriteListField(v, "allBoxes", allBoxes);
  ef::spriteListField(v, "allScreens", allScreens);
  v.field("startDelay", startDelay);
  v.field("resetDelay", resetDelay);
  v.field("cornerCurl", cornerCurl);
  v.field("curlSpeed", curlSpeed);
}

EF_REGISTER_LEVEL(Level9);

}  // namespace everyfix
