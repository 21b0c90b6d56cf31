// The gift box with a tablet inside: the level root. The box's lid is a page turned by its corner
// from right to left about its left edge. For the first `startDelay` seconds the lid cannot be
// taken; then its lower right corner lifts into a small dog-ear, which shows the player where to
// take it (and lifts again after a turn that fell back). A release past halfway finishes the turn
// by itself, short of halfway the lid falls back flat. Once turned, the tablet greets the player
// and the run ends.
//
// Traps:
//  - The dog-ear moves the lid's moving point, so the rustle of `Level9PointerDown` sounds while
//    it lifts: the lid moves.
//  - The lid takes a press only while it is interactable, and it reads that at the press: a press
//    in the first second stays refused for its whole drag.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/page_flip.h"
#include "engine/render.h"

namespace everyfix {

class Level9 : public Level {
 public:
  EF_COMPONENT(Level9)
  ef::PageFlip* cover = nullptr;       ///< the lid; its interactable switch decides whether it can be turned
  ef::Object* lid = nullptr;           ///< the lid's object (nothing reads it)
  ef::Object* holaScreen = nullptr;    ///< the greeting on the tablet, hidden until the lid is turned
  ef::AudioSource* flipSound = nullptr;
  ef::Image* boxImageRender = nullptr;
  ef::Image* screenImageRender = nullptr;
  std::vector<ef::SpriteHandle> allBoxes;    ///< one box per design
  std::vector<ef::SpriteHandle> allScreens;  ///< one tablet wallpaper per design, same order
  float startDelay = 1;     ///< seconds before the lid can be taken
  float resetDelay = 1.5f;  ///< scenario play: seconds from the turn to the restart
  float cornerCurl = 0.06f; ///< how far (0..1 of the turn) the dog-ear lifts the corner
  float curlSpeed = 0.3f;   ///< turn per second at which the dog-ear lifts

  void onEnable() override;
  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

  /// The lid has been turned over: the greeting shows and the run ends (once).
  void OnFlipped();
  /// Scenario play: shows the next box and wallpaper. Returns the design shown (-1 without any).
  int ChangeBoxes();
  void ResetLevel() { ResetLevelWithAd(); }
  /// The design on show (-1 before any).
  int design() const { return design_; }

 private:
  ef::Sequence unlock();
  void liftCorner();
  int design_ = -1;
  bool designChosen_ = false;
};

}  // namespace everyfix
