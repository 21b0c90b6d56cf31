// The controller of both level selections. "LevelSelection" (the simple arrangement) shows the
// main sequence as a list that grows with the progress; "O_LevelSelection" (the scenario
// arrangement) shows chapters of replayable levels. Either may lay pages side by side, turned by
// horizontal swipes; pages past the first open at 12, 24 and 36 levels of progress.
//
// Choosing a level writes the choice into GameManager and enters "Levels" through the loading
// panel, with the `rigid` vibration.
//
// Traps:
//  - The scene's flag decides the arrangement: start() copies it into GameManager, so anything
//    that read GetLevelNumber() earlier in the load (chapter cards) read the old arrangement.
//  - Swipes are measured in reference pixels and must be strictly longer than the threshold.
//  - The progress may run past the last button (skips keep counting): buttons past the end are
//    skipped and the question mark goes on only while the progress is a main-sequence index.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"
#include "ui/pager.h"

namespace everyfix {

class PageSnap;
class VipBundle;

class LevelSelection : public ef::Component {
 public:
  EF_COMPONENT(LevelSelection)
  static LevelSelection* instance;

  /// Content y of the simple list: the list opens with the current level's row at the top.
  static float simpleContentY(int levelNumber);
  static constexpr float kScenarioContentY = -5314;
  /// Progress needed to leave page p to the right (p = 0, 1, 2); page 3 is the last.
  static constexpr int kPageOpensAt[3] = {12, 24, 36};
  static constexpr int kPageCount = 4;

  bool isSimpleLevelSelection = true;
  ef::Object* DoTAnimation = nullptr;  ///< pointer shown while a chapter announcement waits
  std::vector<ef::Object*> levelBtns;  ///< simple scene: index = main-sequence level index
  ef::SpriteHandle questionMarkSp;
  ef::Object* contentTransform = nullptr;
  ef::Image* fadingLayer = nullptr;
  PageSnap* _simpleScrollSnap = nullptr;
  int currentPageIndex = 0;
  bool canTakeInput = true;
  ef::Vec2 touchStartPos;
  bool isSwipe = false;
  float swipeMagnitudeThreshold = 100;  ///< reference pixels
  ef::SpriteHandle selected_sprite, deSelected_sprite;
  std::vector<ef::Object*> paginationDots;  ///< one per page; each dot's parent carries the image
  std::vector<VipBundle*> vipBundles;

  void LoadSelectionScene();
  /// Turns one page: isRight = towards the next page (a swipe to the left).
  void MovePages(bool isRight);
  void OnClickLevel(int n);
  void OnClickSpecialLevel(int bundleNumber, int levelNumber);
  /// The two tabs: true = the simple scene, false = the scenario scene.
  void switch_Chapter_Levels(bool isSimple);
  void ChangeScaleToSelect(ef::Object* t);
  void ChangeScaleToDeSelect(ef::Object* t);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void showPageDots(int page);
  void leaveFor(const std::string& scene);
  ef::Ref<PageSnap> subscribedSnap_;  // a weak handle: the pager may go first when the scene ends
  uint64_t pageSub_ = 0;
  PressCanceller canceller_;
};

}  // namespace everyfix
