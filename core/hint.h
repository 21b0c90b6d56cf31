// Hints: the hint button of the top bar and the hint bulb that drops into view. Both open the
// hint screen of the level manager, which shows the level's hint picture. Hints are free: the
// count "HintValue" is only shown, never tested or spent.
#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class LevelManager;

/// On the hint button. A press shows the hint (the button's own Button click is wired on start).
class Hint : public ef::Component {
 public:
  EF_COMPONENT(Hint)
  LevelManager* _levelManager = nullptr;  ///< null: the scene's manager
  ef::Component* _rewHint = nullptr;      ///< the hint offer; nothing of it is used
  ef::Text* hintNumberTxt = nullptr;      ///< may be absent
  bool hasTakenHint = false;
  bool canTakeInput = true;

  void OnClickHintUIBtn();
  /// Writes "HintValue" to the count text.
  void UpdateOnUi();

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  bool wired_ = false;
};

/// On the hint bulb. The scene decides when it shows up: an animation event "ShowHintBulb" on
/// the bulb's animator, or `showAfter` seconds after the level starts (negative: never).
class HintBulb : public ef::Component, public ef::AnimationEventReceiver {
 public:
  EF_COMPONENT(HintBulb)
  LevelManager* _script = nullptr;  ///< null: the scene's manager
  float timeLeft = 5, time = 0, notClearingTimeLeft = 10, notClearingTime = 0;
  ef::Vec2 defPos{};
  bool canCountTime = true;
  bool levelNotClearingHintShown = false;
  bool hasWatchedVideo = false;
  bool hasShown = false;
  ef::Object* hintVideoDialogue = nullptr;
  float showAfter = -1;  ///< seconds of game time after start; negative: only by animation event

  void ShowHintBulb();
  void OnClickBulb();

  void start() override;
  void onAnimationEvent(const std::string& name) override;
  void fields(ef::FieldVisitor& v) override;

 private:
  LevelManager* manager() const;
  bool wired_ = false;
};

}  // namespace everyfix
