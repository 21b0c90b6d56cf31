#include "ui/level_selection_chapters.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/hint_picture.h"
#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/store.h"

namespace everyfix {

namespace {
constexpr float kPushPerChapter = 1000;  // reference pixels: a card two chapters ahead leaves the view
constexpr int kLevelsPerChapter = 10;

bool contains(const ef::Object& o, ef::Vec2 world) {
  ef::Vec2 c[4];
  o.worldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const ef::Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return world.x >= x0 && world.x <= x1 && world.y >= y0 && world.y <= y1;
}
}  // namespace

// --- ListScroll ----------------------------------------------------------------------------------

void ListScroll::setValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  if (!content) return;
  const float y = yAtZero + (yAtOne - yAtZero) * value;
  content->setAnchoredPosition({content->anchoredPosition().x, y});
}

void ListScroll::update() {
  canceller_.restoreWhenReleased();
  if (!draggable || !content) return;
  if (ef::Input::pointerDown()) {
    dragging_ = contains(object(), ef::Input::pointerWorld());
    scrolling_ = false;
    travelled_ = 0;
  }
  if (!ef::Input::pointerHeld()) {
    dragging_ = false;
    return;
  }
  if (!dragging_ || yAtOne == yAtZero) return;
  const float dy = ef::Input::pointerDelta().y;
  if (!scrolling_) {
    travelled_ += std::fabs(dy);
    if (travelled_ <= dragThreshold) return;
    scrolling_ = true;
    canceller_.cancel();
  }
  const float lo = std::min(yAtZero, yAtOne), hi = std::max(yAtZero, yAtOne);
  const float y = std::clamp(content->anchoredPosition().y + dy, lo, hi);
  content->setAnchoredPosition({content->anchoredPosition().x, y});
  value = (y - yAtZero) / (yAtOne - yAtZero);
}

void ListScroll::fields(ef::FieldVisitor& v) {
  v.field("content", content);
  v.field("yAtZero", yAtZero);
  v.field("yAtOne", yAtOne);
  v.field("value", value);
  v.field("draggable", draggable);
  v.field("dragThreshold", dragThreshold);
}

// --- Chapter -------------------------------------------------------------------------------------

bool Chapter::RequiredLevelsCleared() const { return GameManager::Instance().GetLevelNumber() >= requiredLevel(); }

int Chapter::pictureIndex(int L) const {
  const int n = static_cast<int>(allCurLevelSprites.size());
  const int i = std::max(0, L - firstLevel());
  // The sixth chapter holds six levels, so its index never leaves a list of ten; any shorter list
  // keeps its last picture for the rest.
  return n == 0 ? i : std::min(i, n - 1);
}

void Chapter::showLevels(bool on) {
  for (ef::Object* o : OpenLevelsOnUnlock)
    if (o) o->setActive(on);
}

void Chapter::check() {
  if (!hasBase_) {
    base_ = object().anchoredPosition();
    hasBase_ = true;
  }
  const int n = ChaperterNumber, R = requiredLevel(), S = firstLevel();
  const int L = GameManager::Instance().GetLevelNumber();
  showLevels(false);
  if (saved::flag(key(), 0) != 0) {
    showLevels(true);
    object().setActive(false);
    return;
  }
  if (L >= R) {
    if (saved::getInt(keys::chapterUnlocked(n), 0) == 1) {
      ef::Prefs::setInt(key(), 1);
      showLevels(true);
      object().setActive(false);
      return;
    }
    if (lockSign) lockSign->setActive(false);
    if (rewardedVideoSign) rewardedVideoSign->setActive(true);
    if (fillBar) {
      fillBar->setFillAmount(1);
      for (ef::Object* c : fillBar->gameObject()->children()) c->setActive(false);
    }
    return;
  }
  if (L >= S) {
    if (fillBar) fillBar->setFillAmount(1.0f - static_cast<float>(R - L) / kLevelsPerChapter);
    if (curLevelImg) {
      const int i = pictureIndex(L);
      const std::string own = i < static_cast<int>(allCurLevelSprites.size()) ? allCurLevelSprites[i] : "";
      if (!own.empty()) {
        curLevelImg->sprite = ef::TextureStore::instance().sprite(own);
        curLevelImg->setNativeSize();
      } else if (const LevelInfo* info = LevelCatalogue::mainLevel(L)) {
        // The level's own picture is drawn at screen size: it keeps the card's frame instead.
        const std::string path = HintPictures::pathFor(*info);
        if (!path.empty()) curLevelImg->sprite = ef::TextureStore::instance().sprite(path);
      }
    }
  }
  const int ahead = std::max(0, n - L / kLevelsPerChapter - 1);
  object().setAnchoredPosition(base_ + ef::Vec2{0, kPushPerChapter * static_cast<float>(ahead)});
}

void Chapter::fields(ef::FieldVisitor& v) {
  v.field("ChaperterNumber", ChaperterNumber);
  v.field("fillBar", fillBar);
  v.field("curLevelImg", curLevelImg);
  v.field("allCurLevelSprites", allCurLevelSprites);
  v.field("OpenLevelsOnUnlock", OpenLevelsOnUnlock);
  v.field("lockSign", lockSign);
  v.field("rewardedVideoSign", rewardedVideoSign);
}

// --- AutoScrollChapter ---------------------------------------------------------------------------

void AutoScrollChapter::start() { startSequence(scrollToFirstClosed()); }

ef::Sequence AutoScrollChapter::scrollToFirstClosed() {
  co_await ef::wait(0.5);
  for (size_t i = 0; i < _chapters.size(); ++i) {
    if (!_chapters[i] || saved::flag(_chapters[i]->key(), 0) != 0) continue;
    if (_verticalScrollBar && i < scrollValues.size()) _verticalScrollBar->setValue(scrollValues[i]);
    break;
  }
}

void AutoScrollChapter::SetValue() {
  for (size_t i = 0; i < _chapters.size(); ++i) {
    Chapter* c = _chapters[i];
    if (!c || !c->RequiredLevelsCleared() || saved::flag(c->key(), 0) != 0) continue;
    if (_verticalScrollBar && i < scrollValues.size()) _verticalScrollBar->setValue(scrollValues[i]);
  }
}

void AutoScrollChapter::fields(ef::FieldVisitor& v) {
  v.field("_verticalScrollBar", _verticalScrollBar);
  v.field("_chapters", _chapters);
  v.field("scrollValues", scrollValues);
}

void ScrollValueSetter::fields(ef::FieldVisitor& v) {
  v.field("_scrollbar", _scrollbar);
  v.field("_value", _value);
}

EF_REGISTER_COMPONENT(ListScroll);
EF_REGISTER_COMPONENT(Chapter);
EF_REGISTER_COMPONENT(AutoScrollChapter);
EF_REGISTER_COMPONENT(ScrollValueSetter);

}  // namespace everyfix
