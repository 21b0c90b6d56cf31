/*
 * Runs the tissue-box level from choosing a box to the last pull. The scenario row's callbacks set
 * the box pictures and the template list `tissuePrefeb`, and `start()` then builds the first
 * tissue from that list. Each tissue reports back through `MakeTissueOut()`, which sends it
 * flying, moves both counters and either builds the next tissue or clears the level. `update()`
 * runs beside this and only handles the idle hand, sharing `time` and the indicator flags with the
 * pull.
 */
#include "levels/Level11/Level11.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "core/level_registry.h"
#include "engine/asset_path.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/scene_file.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "levels/Level11/Level11TissueDrag.h"

namespace everyfix {

namespace {

// From the engine's seeded generator, so a run repeats with --seed.
int randomBelow(int n) { return n <= 1 ? 0 : ef::Engine::current().random().range(0, n - 1); }


}  // namespace

// The sign is written apart from the number because `%02d` counts a minus as part of the width: -1
// would come out as "-1", while "-" followed by "01" gives "-01".
std::string Level11::twoDigits(int n) {
  // At least two digits; a box set up with fewer than twenty tissues goes below zero as "-01".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%02d", n < 0 ? "-" : "", n < 0 ? -n : n);
  return buf;
}

namespace {

// Everything of a template tissue a copy needs: its picture, its grip and its drag settings.
void copyTissue(const ef::Object& from, ef::Object& to) {
  auto* fromSprite = from.getComponent<ef::SpriteRenderer>();
  auto* toSprite = to.getComponent<ef::SpriteRenderer>();
  // Each pair is copied only when both objects carry the component; otherwise the copy keeps what
  // its own file gave it.
  if (fromSprite && toSprite) {
    toSprite->setSprite(fromSprite->sprite);
    toSprite->sortingOrder = fromSprite->sortingOrder;
  }
  auto* fromBox = from.getComponent<ef::BoxCollider>();
  auto* toBox = to.getComponent<ef::BoxCollider>();
  if (fromBox && toBox) {
    toBox->setSize(fromBox->size());
    toBox->setOffset(fromBox->offset());
  }
  auto* fromDrag = from.getComponent<Level11TissueDrag>();
  auto* toDrag = to.getComponent<Level11TissueDrag>();
  if (fromDrag && toDrag) {
    // Without `_script` the copy could not report being pulled out. `minDragY`, `outY` and
    // `moveEpsilon` are not copied, so those come from the tissue file or the class defaults, not
    // from the template object.
    toDrag->_script = fromDrag->_script;
    toDrag->DragSpeed = fromDrag->DragSpeed;
    toDrag->offsetToBeAdded = fromDrag->offsetToBeAdded;
    // Only the clip goes across; the copy keeps its own `noiseSound` pointer.
    if (fromDrag->noiseSound && toDrag->noiseSound) toDrag->noiseSound->setClip(fromDrag->noiseSound->clip());
  }
}

}  // namespace

void Level11::awake() {
  // The row and both callbacks must exist before `onEnable()`, which uses `row_` without a null
  // check.
  row_ = std::make_unique<ScenarioRow>(*this, ScenarioRow::Variant::B);
  row_->onSwap = [this](int, int to) { swapScenario(to); };
  row_->onNextDesign = [this] { ChangeBox(); };
}

void Level11::onEnable() {
  // Once per visit: a restart builds the level afresh, and a second design step would skip one.
  if (rowEnabled_) return;
  // Set before the call, so a nested enable would return early too.
  rowEnabled_ = true;
  row_->onLevelEnabled();
}

// Waits for `start()` so that the box choice made during `onEnable()` has already filled
// `tissuePrefeb`.
void Level11::start() { CreateClone(); }

// Pictures and template list change together. A tissue already in the slot is not replaced; the
// new list counts from the next `CreateClone()`. Numbers outside 1 to 3 take the design step of
// scenario 0.
void Level11::swapScenario(int to) {
  switch (to) {
    case 1: showBox(topLayerRew_1, bottomLayerRew_1); tissuePrefeb = tissuePrefabsRew_1; break;
    case 2: showBox(topLayerRew_2, bottomLayerRew_2); tissuePrefeb = tissuePrefabsRew_2; break;
    case 3: showBox(topLayerRew_3, bottomLayerRew_3); tissuePrefeb = tissuePrefabsRew_3; break;
    default: ChangeBox(); break;
  }
}

void Level11::ChangeBox() {
  const int r = GetRandomNumber(0, static_cast<int>(allTopLayers.size()));
  ResetDesignEvent(r);
  const auto d = static_cast<size_t>(r);
  // The two lists are filled separately and may differ in length. With four fronts and three
  // backs, index 3 changes neither picture, yet the shared tissues below are still selected.
  if (r >= 0 && d < allTopLayers.size() && d < allBottomLayers.size()) showBox(allTopLayers[d], allBottomLayers[d]);
  tissuePrefeb = tissuePrefabs;
}

void Level11::showBox(const ef::SpriteHandle& top, const ef::SpriteHandle& bottom) {
  // An empty handle or missing renderer leaves that layer's present picture in place.
  if (topLayer && top) topLayer->setSprite(top);
  if (bottomLayer && bottom) bottomLayer->setSprite(bottom);
}

void Level11::CreateClone() {
  if (tissuePrefeb.empty()) return;
  // Kept in a field so the index of the chosen template stays readable. Three templates give 0 to
  // 2; a single one gives 0 without drawing from the generator.
  rnd = randomBelow(static_cast<int>(tissuePrefeb.size()));
  ef::Object* tmpl = tissuePrefeb[static_cast<size_t>(rnd)];
  if (!tmpl) return;
  const std::filesystem::path assets = ef::assetRoot();
  ef::Object* copy = nullptr;
  // A scene file error is logged here, so it does not escape into `start()` or `MakeTissueOut()`.
  try {
    copy = ef::instantiate(object().scene(), assets / tissueTemplate, tmpl->parent(), assets);
  } catch (const ef::SceneFileError& e) {
    ef::logLine(std::string("Tissue template broken: ") + e.what());
    return;
  }
  copy->setName(tmpl->name() + "(Clone)");
  copyTissue(*tmpl, *copy);
  copy->setLocalScale(tmpl->localScale());
  // The position has to be set before the copy's drag component runs its `start()`, which records
  // it as the resting place and as the baseline for detecting movement.
  copy->setPosition(tmpl->position());
  copy->setRotation(0);
  copy->setActive(true);
  currentTissue = copy;
}

// Called by the tissue itself once it is out. `currentTissue` must still be that tissue on entry,
// since it is the one sent flying before the next replaces it.
void Level11::MakeTissueOut(ef::Vec2 pos) {
  if (handIndicator) handIndicator->setActive(false);
  hasTakenOutOneTissue = true;
  // The idle count starts again from the pull, not from the last time the hand appeared.
  time = 0;
  canCountTime = true;

  if (currentTissue) {
    currentTissue->setPosition(pos);
    // Only y is tweened, so the tissue rises straight up from `pos.x`. Removal waits 0.1 s longer
    // than the flight: with the default 1 s it happens at 1.1 s, after the tween has ended.
    ef::tween::moveY(currentTissue, flyAwayY, flyAwayTime);
    // Gone for good once off screen; the next pull makes a new one.
    object().scene().destroy(currentTissue, flyAwayTime + 0.1f);
  }

  // `counter` decides when the level is cleared, `tissueCounter` only feeds the text. A scene
  // starting at 12 with 20 pulls to make would end on "-08".
  ++counter;
  --tissueCounter;
  if (counterTxt) counterTxt->text = twoDigits(tissueCounter);

  // Entries after the second are not picked; a single entry plays every time, and an empty list
  // makes the pull silent.
  const size_t choices = std::min<size_t>(2, tissuePopSound.size());
  if (choices > 0) playSound(tissuePopSound[static_cast<size_t>(randomBelow(static_cast<int>(choices)))]);

  // With `pullsToClear` at 20, pulls 1 to 19 bring up another tissue and the 20th goes to the
  // other branch.
  if (counter < pullsToClear) {
    CreateClone();
  } else {
    currentTissue = nullptr;
    // Stops the idle count in `update()`, so the hand does not come back over an empty box.
    isIndicatorActive = false;
    levelCleared();
  }
}

void Level11::levelCleared() {
  // Nothing further happens unless `markCleared()` returns true, so a refused call schedules no
  // restart.
  if (!markCleared()) return;
  if (!isSimple()) invoke("ResetLevel", 0.5f, [this] { ResetLevel(); });
}

void Level11::update() {
  if (canCountTime && isIndicatorActive) {
    time += ef::Time::deltaTime();
    // Showing the hand also restarts the count, so it is switched on again every `timeLeft`
    // seconds as long as the indicator stays active.
    if (time >= timeLeft) {
      if (handIndicator) handIndicator->setActive(true);
      time = 0;
    }
  }
  // Runs after the count, so a touch in the very frame the time runs out still leaves the hand
  // hidden.
  if ((ef::Input::pointerDown() || ef::Input::touchCount() > 0) && hasTakenOutOneTissue && handIndicator)
    handIndicator->setActive(false);
}

// The strings are the names the visitor sees, so renaming one affects any data keyed by it. `row_`
// and `rowEnabled_` are left out because they are set up while the level runs.
void Level11::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("tissuePrefeb", tissuePrefeb);
  v.field("tissueTemplate", tissueTemplate);
  v.field("currentTissue", currentTissue);
  v.field("rnd", rnd);
  v.field("counterTxt", counterTxt);
  v.field("counter", counter);
  v.field("tissueCounter", tissueCounter);
  v.field("pullsToClear", pullsToClear);
  v.field("flyAwayY", flyAwayY);
  v.field("flyAwayTime", flyAwayTime);
  v.field("tissuePopSound", tissuePopSound);
  v.field("handIndicator", handIndicator);
  v.field("isIndicatorActive", isIndicatorActive);
  v.field("hasTakenOutOneTissue", hasTakenOutOneTissue);
  v.field("timeLeft", timeLeft);
  v.field("time", time);
  v.field("canCountTime", canCountTime);
  v.field("topLayer", topLayer);
  v.field("bottomLayer", bottomLayer);
  ef::spriteListField(v, "allTopLayers", allTopLayers);
  ef::spriteListField(v, "allBottomLayers", allBottomLayers);
  v.field("tissuePrefabs", tissuePrefabs);
  ef::spriteField(v, "topLayerRew_1", topLayerRew_1);
  ef::spriteField(v, "bottomLayerRew_1", bottomLayerRew_1);
  v.field("tissuePrefabsRew_1", tissuePrefabsRew_1);
  ef::spriteField(v, "topLayerRew_2", topLayerRew_2);
  ef::spriteField(v, "bottomLayerRew_2", bottomLayerRew_2);
  v.field("tissuePrefabsRew_2", tissuePrefabsRew_2);
  ef::spriteField(v, "topLayerRew_3", topLayerRew_3);
  ef::spriteField(v, "bottomLayerRew_3", bottomLayerRew_3);
  v.field("tissuePrefabsRew_3", tissuePrefabsRew_3);
}

EF_REGISTER_LEVEL(Level11);

}  // namespace everyfix
