// The pieces on and over the level buttons: the picture of a level, the press look of a button,
// a cover over a page of levels and a cover over a challenge level.
//
// Keys: a PageLock and a ChallengeLevelBtn keep their state under their object's name (1 = open
// for good), so the names in a scene file are saved data: never rename them.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/render.h"

namespace ef {
class Animator;
}

namespace everyfix {

/// Shows a level's picture (its card picture: the level's first frame at the cards' size, see
/// HintPictures::thumbnailPathFor) in `image`.
/// The picture is looked up when the button is first shown, so hidden buttons cost nothing; a
/// level not yet drawn in this run takes a frame of its own, so a new picture may arrive a few
/// frames after its button.
class LevelPicture : public ef::Component {
 public:
  EF_COMPONENT(LevelPicture)
  enum class Place { Main, Bundle, Challenge };
  ef::Image* image = nullptr;
  Place place = Place::Main;
  int index = 0;  ///< place in its list (0-based)
  int set = 0;    ///< extra set 0..3 when place is Bundle

  /// The level not played yet: its picture shows `sprite` in place of the level's own, inside the
  /// button's frame and above its number (laid over the frame, the mark would sit under the
  /// number). Without a picture of its own the button's image takes it.
  void showQuestionMark(ef::SpriteHandle sprite);
  bool questionMark() const { return questionMark_; }
  /// Path of the picture shown ("" when none).
  const std::string& picturePath() const { return path_; }

  void onEnable() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Sequence load();
  bool questionMark_ = false;
  std::string path_;
};

/// Press look of a level button in the scenario arrangement: "Selected" while pressed, "Normal"
/// after. With an animator it sets the triggers; without one the button dips to 0.92 and back.
class LevelOfLvlSel : public ef::Component {
 public:
  EF_COMPONENT(LevelOfLvlSel)
  int levelNumber = 0;
  bool isChallengeLevel = false;
  ef::Animator* animator = nullptr;
  std::string lastTrigger;  ///< the last look asked for ("" before any)

  void start() override;
  void update() override;
  bool handlesPointer() const override { return true; }
  void onPointerDown(const ef::PointerEvent&) override { trigger("Selected"); }
  void onPointerUp(const ef::PointerEvent&) override { trigger("Normal"); }
  void fields(ef::FieldVisitor& v) override;

 private:
  void trigger(const char* name);
  bool scenario() const;
  bool pressedHere_ = false;
};

/// A cover over a page of levels, opened by two videos, by coins or from the scene.
class PageLock : public ef::Component {
 public:
  EF_COMPONENT(PageLock)
  ef::Object* content = nullptr;  ///< the page's levels
  ef::Text* adCounterTxt = nullptr;
  int reqAdToUnlock = 2;
  int price = 2500;  ///< coins
  ef::Text* priceTxt = nullptr;
  /// Opened in this game from the start: behaves as if its key read 1.
  bool openFromStart = false;

  std::string key() const { return object().name(); }
  std::string counterKey() const { return key() + "AdCounter"; }
  void UnlockWithCoins();
  void callRewarded();
  void UnlockPage();
  void VideoWatches();

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void showCount(int n);
};

/// A cover on a challenge level that one video removes for good.
class ChallengeLevelBtn : public ef::Component {
 public:
  EF_COMPONENT(ChallengeLevelBtn)
  ef::Object* lockObj = nullptr;

  std::string key() const { return object().name(); }
  bool locked() const { return !destroying(); }
  void callRewarded();
  void VideoWatches();

  void start() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  void open();
};

}  // namespace everyfix
