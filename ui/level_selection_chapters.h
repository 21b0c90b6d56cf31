// The chapter list of the scenario selection: the chapter cards, a vertical list with a scroll
// value, the stacking of the list, the scroll to the first chapter not yet open, and a fixed
// scroll value.
//
// Chapter n (1..6) covers levels S = 10n-10 up to R-1, where R = 10n, except R = 56 for the
// sixth (the main sequence ends at 55). With L = GetLevelNumber(), a card goes:
// pushed out of view (two or more chapters ahead) -> in progress (bar and picture) -> waiting for
// its video (L >= R) -> open for good (its key, the card object's name, is 1).
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"
#include "ui/pager.h"

namespace everyfix {

class AutoScrollChapter;

/// A vertical list whose content moves with a value 0..1 (1 = the list's first entry in view,
/// 0 = its end): content y = lerp(yAtZero, yAtOne, value). Dragging inside the object scrolls.
class ListScroll : public ef::Component {
 public:
  EF_COMPONENT(ListScroll)
  ef::Object* content = nullptr;
  float yAtZero = 0, yAtOne = 0;  ///< content anchored y, reference pixels
  float value = 1;
  bool draggable = true;
  /// Reference pixels a drag must travel before it scrolls (and the press stops being a tap).
  float dragThreshold = 20;

  void setValue(float v);
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool dragging_ = false, scrolling_ = false;
  float travelled_ = 0;
  PressCanceller canceller_;
};

class Chapter : public ef::Component {
 public:
  EF_COMPONENT(Chapter)
  int ChaperterNumber = 1;
  ef::Image* fillBar = nullptr;  ///< its children decorate the bar
  ef::Image* curLevelImg = nullptr;
  /// Picture per position inside the chapter; an empty entry (or list) shows that level's picture.
  std::vector<std::string> allCurLevelSprites;
  std::vector<ef::Object*> OpenLevelsOnUnlock;
  ef::Object* lockSign = nullptr;
  ef::Object* rewardedVideoSign = nullptr;

  int requiredLevel() const { return ChaperterNumber == 6 ? 56 : 10 * ChaperterNumber; }
  int firstLevel() const { return 10 * ChaperterNumber - 10; }
  bool RequiredLevelsCleared() const;
  std::string key() const { return object().name(); }
  /// Redraws the card (after a chapter video).
  void CheckForChanges() { check(); }
  /// Index into allCurLevelSprites for progress L inside this chapter (kept inside the list).
  int pictureIndex(int L) const;
  /// Chapters this card is ahead of the one being played, at its last check (its push is 1000 a
  /// chapter); 0 for the current and earlier chapters.
  int ahead() const { return ahead_; }
  /// The card's place before its push (anchored position): the list's stacking sets it, and the
  /// push is applied on top, as every check does.
  void placeAt(ef::Vec2 base);

  void onEnable() override { check(); }
  void fields(ef::FieldVisitor& v) override;

 private:
  void check();
  void showLevels(bool on);
  void push();
  bool hasBase_ = false;
  ef::Vec2 base_;  ///< anchored position before any push, so a re-check never pushes twice
  int ahead_ = 0;
};

/// Stacks the chapter list top to bottom, so nothing in it covers anything else: for each chapter
/// in order, its levels once it is open, else its card, a gap between entries. A card pushed out
/// of view (two or more chapters ahead, see Chapter) is pushed from the top of the list, where the
/// list never scrolls. The list's height, the scroll range and the scroll value of each chapter
/// (AutoScrollChapter's) follow what is shown; a pushed chapter's value is the end of the list,
/// where the chapter being played is. Lays out again whenever a card or a chapter's levels show,
/// hide or move on to another chapter's push (a chapter video).
class ChapterStack : public ef::Component {
 public:
  EF_COMPONENT(ChapterStack)
  ListScroll* scroll = nullptr;           ///< the viewport's scroll; its content is the list
  AutoScrollChapter* autoScroll = nullptr;  ///< gets the scroll value of each chapter
  std::vector<Chapter*> chapters;         ///< in list order
  float gap = 40;                         ///< reference pixels between entries
  float padding = 30;                     ///< reference pixels above the first and below the last

  void lateUpdate() override;
  void fields(ef::FieldVisitor& v) override;
  /// Lays the list out now.
  void layout();

 private:
  std::vector<int> shown_;  // what the last layout saw: per chapter, its entry and push
};

class AutoScrollChapter : public ef::Component {
 public:
  EF_COMPONENT(AutoScrollChapter)
  ListScroll* _verticalScrollBar = nullptr;
  std::vector<Chapter*> _chapters;
  std::vector<float> scrollValues;

  /// Scrolls to the last chapter that waits for its video.
  void SetValue();
  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence scrollToFirstClosed();
};

class ScrollValueSetter : public ef::Component {
 public:
  EF_COMPONENT(ScrollValueSetter)
  ListScroll* _scrollbar = nullptr;
  float _value = 0;
  void onEnable() override {
    if (_scrollbar) _scrollbar->setValue(_value);
  }
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
