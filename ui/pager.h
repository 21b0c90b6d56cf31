// The horizontal page view of the level selections: a row of equally wide pages inside a
// viewport, of which one is on show. Going to a page slides the row there with an ease-out.
//
// PagerMotion is the arithmetic alone (no objects, no clock), so its timing can be checked to
// the exact moment; PageSnap is the component that moves a content rectangle with it.
//
// Traps:
//  - Page numbers are 0-based and clamped to 0..pageCount-1; a request for the page already on
//    show (or already the target) restarts nothing.
//  - The row moves left as the page number grows: content x = -page × pageWidth.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/event.h"

namespace everyfix {

struct PagerMotion {
  int pageCount = 1;
  float pageWidth = 1080;  ///< reference pixels
  double seconds = 0.3;    ///< length of one slide, whatever its distance

  /// Starts a slide from wherever the row is now; returns the clamped target page.
  int goTo(int page);
  /// Moves time on by `dt` seconds (game time).
  void advance(double dt);
  /// Jumps there without a slide.
  void snap(int page);

  int target() const { return target_; }
  bool moving() const { return elapsed_ < seconds; }
  /// Content x in reference pixels.
  float offset() const;

 private:
  int clampPage(int p) const;
  int target_ = 0;
  float from_ = 0;
  double elapsed_ = 1e9;
};

/// Turns a press into a scroll: once a drag over a list or a page is long enough to be a scroll,
/// the button under the finger must not click when the finger lifts, even though a dragged list
/// carried that button along under it. The button is made non-interactable until the release
/// has passed (it dims meanwhile, so the player sees the press let go).
class PressCanceller {
 public:
  /// Cancels the click of the button being pressed now, if any.
  void cancel();
  /// Call every frame: gives the button back once the pointer is up.
  void restoreWhenReleased();

 private:
  ef::Ref<ef::Button> button_;
};

class PageSnap : public ef::Component {
 public:
  EF_COMPONENT(PageSnap)
  ef::Object* content = nullptr;  ///< the row of pages; its anchored x is driven
  int pageCount = 4;
  float pageWidth = 1080;
  float slideSeconds = 0.3f;
  int startingPage = 0;

  /// Slides to panel `page` (0-based, clamped).
  void GoToScreen(int page);
  int CurrentPage() const { return motion_.target(); }
  /// Raised with the new page whenever the target page changes.
  ef::Event<int> OnPageChanged;

  void awake() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void apply();
  PagerMotion motion_;
};

}  // namespace everyfix
