/*
 * Drives a chapter list whose cards, levels and scroll range follow the player's progress. Each
 * card works out its own state when it is enabled or asked to recheck. The stack compares what is
 * shown on each late update and, on a change, places the entries, resizes the list and hands out
 * one scroll value per chapter. The list scroll turns such a value into a content position, and
 * dragging turns a position back into a value. The auto scroll picks which chapter's value to
 * apply, matching by index, so its chapters must be in the same order as the stack's.
 */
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

// Tests against the upright box around the four corners, so their order does not matter. Points on
// the edge count as inside.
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
  // The value is stored even without content. With ends 0 and -500, a value of 0.5 puts the
  // content at y = -250.
  value = std::clamp(v, 0.0f, 1.0f);
  if (!content) return;
  const float y = yAtZero + (yAtOne - yAtZero) * value;
  content->setAnchoredPosition({content->anchoredPosition().x, y});
}

void ListScroll::update() {
  canceller_.restoreWhenReleased();
  if (!draggable || !content) return;
  if (ef::Input::pointerDown()) {
    // The press decides once whether this drag belongs to the list; one that began outside never
    // scrolls it.
    dragging_ = contains(object(), ef::Input::pointerWorld());
    scrolling_ = false;
    travelled_ = 0;
  }
  if (!ef::Input::pointerHeld()) {
    dragging_ = false;
    return;
  }
  // Equal ends leave nothing to scroll, and would make the last line of this method divide by
  // zero.
  if (!dragging_ || yAtOne == yAtZero) return;
  const float dy = ef::Input::pointerDelta().y;
  if (!scrolling_) {
    // Adds up distance in both directions. With a threshold of 20, moves of 12 and 7 do nothing; a
    // further 5 makes 24, and the list scrolls by that 5 only.
    travelled_ += std::fabs(dy);
    if (travelled_ <= dragThreshold) return;
    scrolling_ = true;
    canceller_.cancel();
  }
  // yAtOne may lie below yAtZero, as ChapterStack sets it, and std::clamp needs its bounds in
  // order.
  const float lo = std::min(yAtZero, yAtOne), hi = std::max(yAtZero, yAtOne);
  const float y = std::clamp(content->anchoredPosition().y + dy, lo, hi);
  content->setAnchoredPosition({content->anchoredPosition().x, y});
  // The inverse of setValue(), so a later layout can reapply the place the player dragged to.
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

// In chapter 3, L = 23 gives position 3; with a list of three pictures that becomes 2. An empty
// list returns the plain position, which check() finds out of range and answers with the level's
// own picture.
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

// Tests the states from finished to far ahead, and the first match wins. The levels are hidden and
// the push count zeroed beforehand, so each early return leaves both well defined.
void Chapter::check() {
  // Taken once, before the first push: onEnable() can run this again when the card already stands
  // at its pushed place.
  if (!hasBase_) {
    base_ = object().anchoredPosition();
    hasBase_ = true;
  }
  const int n = ChaperterNumber, R = requiredLevel(), S = firstLevel();
  const int L = GameManager::Instance().GetLevelNumber();
  ahead_ = 0;
  showLevels(false);
  if (saved::flag(key(), 0) != 0) {
    showLevels(true);
    object().setActive(false);
    return;
  }
  if (L >= R) {
    // The unlock value is turned into the card's own key, so later checks stop at the branch
    // above.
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
    // Chapter 3 at L = 23: 1 - (30 - 23) / 10 = 0.3. The cast keeps the division from being a
    // whole-number one.
    if (fillBar) fillBar->setFillAmount(1.0f - static_cast<float>(R - L) / kLevelsPerChapter);
    if (curLevelImg) {
      const int i = pictureIndex(L);
      const std::string own = i < static_cast<int>(allCurLevelSprites.size()) ? allCurLevelSprites[i] : "";
      if (!own.empty()) {
        curLevelImg->sprite = ef::TextureStore::instance().sprite(own);
        curLevelImg->setNativeSize();
      } else if (const LevelInfo* info = LevelCatalogue::mainLevel(L)) {
        // The level's card picture; the card keeps its frame's size (no native size).
        const std::string path = HintPictures::thumbnailPathFor(*info);
        if (!path.empty()) curLevelImg->sprite = ef::TextureStore::instance().sprite(path);
      }
    }
  }
  // Whole-number division gives the chapters already passed. At L = 15, chapter 2 gets 0, chapter
  // 3 gets 1 and chapter 4 gets 2, a push of 2000 pixels.
  ahead_ = std::max(0, n - L / kLevelsPerChapter - 1);
  push();
}

void Chapter::push() { object().setAnchoredPosition(base_ + ef::Vec2{0, kPushPerChapter * static_cast<float>(ahead_)}); }

void Chapter::placeAt(ef::Vec2 base) {
  base_ = base;
  // Marks the base as known, so a later check() does not replace it with the card's current
  // position.
  hasBase_ = true;
  push();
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


// --- ChapterStack --------------------------------------------------------------------------------

namespace {
// The anchored y that puts the top edge of an entry anchored at its list's top `top` pixels below it.
float anchoredYFor(const ef::Object& o, float top) { return -top - (1 - o.rectData()->pivot.y) * o.sizeDelta().y; }
}  // namespace

void ChapterStack::lateUpdate() {
  std::vector<int> now;
  for (const Chapter* c : chapters) {
    if (!c) continue;
    int levels = 0;
    for (const ef::Object* o : c->OpenLevelsOnUnlock) levels += o && o->activeSelf();
    // Packs two facts into one number: three levels shown with the card hidden is 6, the card
    // alone is 1. The low bit is the card, so the two cannot be confused.
    now.push_back(levels * 2 + (c->object().activeSelf() ? 1 : 0));
    now.push_back(c->ahead());
  }
  if (now != shown_) {
    shown_ = std::move(now);
    layout();
  }
}

void ChapterStack::layout() {
  if (!scroll || !scroll->content || !scroll->content->rectData()) return;
  ef::Object& list = *scroll->content;
  const float viewH = scroll->object().sizeDelta().y;
  std::vector<float> tops(chapters.size(), -1);  // each chapter's entry, pixels below the list's top
  float y = padding;
  bool first = true;
  auto next = [&](const ef::Object& o) {  // the top of the next entry, and room for it
    if (!first) y += gap;
    first = false;
    const float top = y;
    y += o.sizeDelta().y;
    return top;
  };
  for (size_t i = 0; i < chapters.size(); ++i) {
    Chapter* c = chapters[i];
    if (!c || !c->object().rectData()) continue;
    bool levelsShown = false;
    for (ef::Object* o : c->OpenLevelsOnUnlock) {
      // Hidden levels take no room and no gap.
      if (!o || !o->activeSelf() || !o->rectData()) continue;
      const float top = next(*o);
      if (!levelsShown) tops[i] = top;
      levelsShown = true;
      o->setAnchoredPosition({o->anchoredPosition().x, anchoredYFor(*o, top)});
    }
    ef::Object& card = c->object();
    // Shown levels stand in for the card, and a hidden card takes no room. Either way the list
    // closes up.
    if (levelsShown || !card.activeSelf()) continue;
    if (c->ahead() > 0) {
      // Out of view: pushed from the list's top edge, above anything the list can scroll to.
      c->placeAt({card.anchoredPosition().x, anchoredYFor(card, 0)});
      continue;
    }
    tops[i] = next(card);
    c->placeAt({card.anchoredPosition().x, anchoredYFor(card, tops[i])});
  }
  const float height = std::max(y + padding, viewH);
  list.setSizeDelta({list.sizeDelta().x, height});
  // The list hangs from the viewport's bottom edge: top in view at 1, bottom in view at 0.
  scroll->yAtOne = viewH - height;
  // A 1000 pixel viewport over a 2500 pixel list gives a range from -1500 at value 1 to 0 at value
  // 0.
  scroll->yAtZero = 0;
  if (autoScroll) {
    autoScroll->scrollValues.assign(chapters.size(), 0.0f);
    for (size_t i = 0; i < chapters.size(); ++i) {
      // A negative top marks a chapter with no entry in the list. A list that fits the viewport
      // gets 1 throughout, which also keeps the division below from meeting zero. With a top of
      // 600, a height of 2500 and a viewport of 1000, the value is 1 - 600 / 1500 = 0.6.
      if (tops[i] < 0 || height <= viewH) {
        autoScroll->scrollValues[i] = height <= viewH ? 1.0f : 0.0f;
        continue;
      }
      // The chapter's top at the viewport's top, as far as the list goes.
      autoScroll->scrollValues[i] = std::clamp(1.0f - tops[i] / (height - viewH), 0.0f, 1.0f);
    }
  }
  // The range may have changed, so the same value now means another y and has to be applied again.
  scroll->setValue(scroll->value);
}

void ChapterStack::fields(ef::FieldVisitor& v) {
  v.field("scroll", scroll);
  v.field("autoScroll", autoScroll);
  v.field("chapters", chapters);
  v.field("gap", gap);
  v.field("padding", padding);
}

// --- AutoScrollChapter ---------------------------------------------------------------------------

void AutoScrollChapter::start() { startSequence(scrollToFirstClosed()); }

ef::Sequence AutoScrollChapter::scrollToFirstClosed() {
  // scrollValues are read only after the wait, which leaves the stack time to lay out and fill
  // them.
  co_await ef::wait(0.5);
  for (size_t i = 0; i < _chapters.size(); ++i) {
    // A chapter waiting for its video has no saved key yet, so it counts as closed here.
    if (!_chapters[i] || saved::flag(_chapters[i]->key(), 0) != 0) continue;
    if (_verticalScrollBar && i < scrollValues.size()) _verticalScrollBar->setValue(scrollValues[i]);
    break;
  }
}

void AutoScrollChapter::SetValue() {
  for (size_t i = 0; i < _chapters.size(); ++i) {
    Chapter* c = _chapters[i];
    if (!c || !c->RequiredLevelsCleared() || saved::flag(c->key(), 0) != 0) continue;
    // No break here, unlike the search above: later matches overwrite earlier ones.
    if (_verticalScrollBar && i < scrollValues.size()) _verticalScrollBar->setValue(scrollValues[i]);
  }
}

void AutoScrollChapter::fields(ef::FieldVisitor& v) {
  v.field("_verticalScrollBar", _verticalScrollBar);
  v.field("_chapters", _chapters);
  // Values loaded here are replaced by ChapterStack::layout() when a stack points at this
  // component.
  v.field("scrollValues", scrollValues);
}

void ScrollValueSetter::fields(ef::FieldVisitor& v) {
  v.field("_scrollbar", _scrollbar);
  v.field("_value", _value);
}

EF_REGISTER_COMPONENT(ListScroll);
EF_REGISTER_COMPONENT(Chapter);
EF_REGISTER_COMPONENT(AutoScrollChapter);
EF_REGISTER_COMPONENT(ChapterStack);
EF_REGISTER_COMPONENT(ScrollValueSetter);

}  // namespace everyfix
