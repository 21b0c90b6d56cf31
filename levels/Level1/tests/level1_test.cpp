// The light switch level in the real gameplay scene: the win in the main sequence, its sounds,
// the endless toy of scenario play (designs in place, the restart with the pacing flag) and the
// lamp scenarios of its row, with rewarded videos from a network the test drives by hand.
#include <string>
#include <vector>

#include "level_fixture.h"
#include "core/pref_keys.h"
#include "engine/button.h"
#include "levels/Level1/Level1.h"
#include "hand_network.h"
#include "services/ads/ads_manager.h"

using namespace everyfix;
using everyfix::testing::LevelFixture;

namespace {

using everyfix::testing::HandNetwork;

// The object names under "Lamps", dark and lit, for all three scenarios. lampOnShow() looks only
// at these, so a lamp added to the template must be listed here or it could stay visible
// unnoticed.
const std::vector<std::string> kLamps = {"CeilingOff", "CeilingOn0", "CeilingOn1", "CeilingOn2",
                                         "DeskOff",    "DeskOn",     "FloorOff",   "FloorOn"};

// The fixture owns the hand-driven ad network and lends its address to the ads code through the
// provider factory. Tests enter a level first, since l1() and the part helpers work on the level
// being played, and they decide themselves when a video ends.
struct LightSwitch : LevelFixture {
  HandNetwork network;

  LightSwitch() {
    // Installed before the AdsManager is created, so the test's network is already on offer when
    // the manager comes up.
    setRewardedProviderFactory([this](AdNetwork, ef::Object&) -> RewardedProvider* { return &network; });
    engine->scene().create("Ads")->addComponent<AdsManager>();
    frames(2);
  }
  // The factory captures this fixture, so it is taken out before the network member goes away.
  ~LightSwitch() override { setRewardedProviderFactory(nullptr); }

  void enterSimple() { ASSERT_NE(play("Level1", Arrangement::simple), nullptr); }
  void enterScenario() { ASSERT_NE(play("Level1", Arrangement::scenario), nullptr); }
  Level1& l1() { return *dynamic_cast<Level1*>(level()); }
  ef::Object* part(const std::string& path) { return l1().object().find(path); }
  // A missing part counts as hidden, so a bare "not shown" check would also pass on a misspelt
  // path.
  bool shown(const std::string& path) { return part(path) && part(path)->activeSelf(); }
  void pressSwitch() { l1().btn->click(); }
  void pressScenario(int i) {
    part("Scenarios/Scenario" + std::to_string(i))->getComponent<ef::Button>()->click();
  }
  /// The one lamp on show ("" for none, "many" when several are).
  std::string lampOnShow() {
    std::string on;
    // The second visible lamp turns the name into "many", and it stays that way because the string
    // is no longer empty.
    for (const std::string& name : kLamps)
      if (shown("Lamps/" + name)) on = on.empty() ? name : "many";
    return on;
  }
  // dark() and lit() each check all four objects, so a half-swapped room is neither; a test should
  // ask for the state it expects and not for the absence of the other.
  bool dark() { return shown("Darkness") && shown("Switch/RockerOff") && !shown("Warmth") && !shown("Switch/RockerOn"); }
  bool lit() { return !shown("Darkness") && !shown("Switch/RockerOff") && shown("Warmth") && shown("Switch/RockerOn"); }
  ef::AudioSource* sound(const char* name) { return part(std::string("Sounds/") + name)->getComponent<ef::AudioSource>(); }
};

}  // namespace

TEST_F(LightSwitch, MainSequenceOnePressLightsTheRoomAndClearsTheLevel) {
  enterSimple();
  ASSERT_TRUE(dynamic_cast<Level1*>(level()));
  EXPECT_FALSE(shown("Scenarios")) << "no scenario row in the main sequence";
  EXPECT_TRUE(dark());
  EXPECT_EQ(lampOnShow(), "CeilingOff");
  // In the main sequence no design is drawn, so entry 2 keeps the template's lamp and the press
  // below lights CeilingOn0, not CeilingOn1.
  EXPECT_EQ(rec().count(EventKind::Design, designReport(1)), 0u) << "the template's design stays";

  pressSwitch();
  EXPECT_TRUE(l1().isOnState);
  EXPECT_TRUE(lit());
  EXPECT_EQ(lampOnShow(), "CeilingOn0");
  EXPECT_EQ(VibrationLog::count(VibrationType::rigid), 1);
  EXPECT_TRUE(l1().isLevelCleared);
  EXPECT_FALSE(l1().btn->interactable);

  pressSwitch();  // a disabled switch: the light stays on and nothing ends twice
  EXPECT_TRUE(lit());
  // Leaves time for a second ending to show up, had the extra press caused one.
  seconds(3.1);
  EXPECT_EQ(LevelOutcome::completions, 1);
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 1);
}

TEST_F(LightSwitch, SoundsFollowTheLightAndTheSoundSetting) {
  for (int setting : {0, 1}) {  // 0: sounds on, 1: off
    SCOPED_TRACE(setting);
    // Written before the level is entered, because start() already plays the night sound and reads
    // the setting then.
    ef::Prefs::setInt(keys::kSounds, setting);
    enterScenario();
    const bool on = setting == 0;
    EXPECT_EQ(sound("Night")->isPlaying(), on);
    pressSwitch();
    // False under both settings: stopping a sound does not depend on the setting, only starting
    // one does.
    EXPECT_FALSE(sound("Night")->isPlaying());
    EXPECT_EQ(sound("Click")->isPlaying(), on);
    EXPECT_EQ(sound("Light")->isPlaying(), on);
    frames(30);
    pressSwitch();
    EXPECT_FALSE(sound("Light")->isPlaying());
    EXPECT_EQ(sound("Click")->isPlaying(), on);
    EXPECT_EQ(sound("Night")->isPlaying(), on);
  }
}

// A lit lamp is chosen while the room is dark: entering draws design 1, and each light-off draws
// the design for the next press. The first press therefore shows CeilingOn1.
TEST_F(LightSwitch, ScenarioPlayEachLightOffShowsTheNextLampInPlace) {
  enterScenario();
  LevelManager* first = lm();
  EXPECT_TRUE(shown("Scenarios"));
  EXPECT_EQ(lampOnShow(), "CeilingOff");
  // The design counter starts on 1 and goes round the three lit lamps.
  for (const char* expected : {"CeilingOn1", "CeilingOn2", "CeilingOn0", "CeilingOn1"}) {
    SCOPED_TRACE(expected);
    pressSwitch();
    EXPECT_TRUE(lit());
    EXPECT_EQ(lampOnShow(), expected);
    pressSwitch();
    EXPECT_TRUE(dark());
    EXPECT_EQ(lampOnShow(), "CeilingOff");
    frames(2);
  }
  EXPECT_EQ(lm(), first) << "no reload while the pacing flag is down";
  // Five draws in all: 1 on entry, then 2, 0, 1 and 2 at the four light-offs. That makes two
  // reports each for designs 1 and 2 and one for design 0.
  EXPECT_EQ(rec().count(EventKind::Design, designReport(1)), 2u);
  EXPECT_EQ(rec().count(EventKind::Design, designReport(2)), 2u);
  EXPECT_EQ(rec().count(EventKind::Design, designReport(0)), 1u);
  EXPECT_TRUE(l1().btn->interactable);
  // markCleared() is called at each of the four light-ons, yet only the first counts.
  EXPECT_EQ(LevelOutcome::completions, 1) << "scenario play records the first success only";
}

TEST_F(LightSwitch, ScenarioPlayLightOffWithThePacingFlagRestarts) {
  enterScenario();
  // A Ref can tell that the old manager was destroyed, where a plain pointer could only be
  // compared with an address that may have been used again.
  ef::Ref<LevelManager> first(lm());
  pressSwitch();
  // Raised while the light is on, because OnClickSwitch() looks at the flag only when the light
  // goes off.
  pacingFlag(true);
  pressSwitch();
  EXPECT_FALSE(AdsTimer::CanShowAd()) << "the restart takes the flag down";
  // With the flag up, the press takes the restart branch in place of ChangeGameScenario(), so the
  // design counter has not moved on yet.
  EXPECT_EQ(rec().count(EventKind::Design, designReport(2)), 0u) << "no next design before the reload";
  seconds(3.5);
  ASSERT_TRUE(first.expired() && lm());
  EXPECT_EQ(l1().curScenarioNumber, 0);
  EXPECT_TRUE(dark());
  EXPECT_EQ(rec().count(EventKind::Design, designReport(2)), 1u) << "the new run shows the next design";
}

// One test covers both outcomes in the same run: the abandoned video must leave lamp, light and
// saved keys alone, so that the watched one starts from an untouched level.
TEST_F(LightSwitch, AWatchedVideoOpensTheDeskLampInPlaceAndAClosedOneOpensNothing) {
  enterScenario();
  pressSwitch();  // lit: a new scenario puts the light out
  pressScenario(2);
  ASSERT_EQ(network.shows, 1);
  network.closedEarly();
  EXPECT_FALSE(ef::Prefs::hasKey("Level1Scenario2"));
  EXPECT_TRUE(shown("Scenarios/Scenario2/Lock"));
  EXPECT_TRUE(lit()) << "the current scenario stays as it was";
  EXPECT_EQ(l1().curScenarioNumber, 0);

  frames(2);
  pressScenario(1);
  EXPECT_EQ(l1().temp(), 1);
  network.watched();
  EXPECT_EQ(ef::Prefs::getInt("Level1Scenario1"), 1);
  EXPECT_EQ(rec().count(EventKind::Design, levelReport("rev", 1)), 1u);
  EXPECT_EQ(l1().curScenarioNumber, 1);
  EXPECT_FALSE(shown("Scenarios/Scenario1/Lock"));
  // swapScenario() clears isOnState before it calls setLamp(), so the desk lamp comes up dark
  // although the room was lit a moment ago.
  EXPECT_FALSE(l1().isOnState);
  EXPECT_TRUE(dark());
  EXPECT_EQ(lampOnShow(), "DeskOff");
  EXPECT_FALSE(sound("Light")->isPlaying());
  EXPECT_TRUE(sound("Night")->isPlaying());

  pressSwitch();
  EXPECT_EQ(lampOnShow(), "DeskOn");
  pressSwitch();
  EXPECT_EQ(lampOnShow(), "DeskOff") << "the scenario lamp stays on light-off";
  // The same component is still in charge, so the lamp was changed without rebuilding the level.
  EXPECT_EQ(lm()->curLevelComponent, &l1());
}

TEST_F(LightSwitch, ChoosingTheScenarioOnShowAgainChangesOnlyTheButtonPictures) {
  // Saved before entering, so scenario 1 is open from the start and its button needs no video.
  ef::Prefs::setInt("Level1Scenario1", 1);
  enterScenario();
  pressScenario(1);
  pressSwitch();
  ASSERT_EQ(lampOnShow(), "DeskOn");
  // A baseline of design events: choosing the same scenario again must not report anything new.
  const size_t events = rec().count(EventKind::Design);
  auto* img = part("Scenarios/Scenario0")->getComponent<ef::Image>();
  img->sprite = l1().selected;  // a stale picture the repeat must paint over
  pressScenario(1);
  EXPECT_EQ(img->sprite, l1().unSelected);
  EXPECT_EQ(part("Scenarios/Scenario1")->getComponent<ef::Image>()->sprite, l1().selected);
  // Had the repeat gone through swapScenario(), the light would have gone out.
  EXPECT_TRUE(lit());
  EXPECT_EQ(lampOnShow(), "DeskOn");
  EXPECT_EQ(rec().count(EventKind::Design), events);
  EXPECT_EQ(network.shows, 0) << "an open scenario needs no video";
}

TEST_F(LightSwitch, PressingScenarioZeroWhileLitSwapsTheLitLampAlone) {
  enterScenario();
  pressSwitch();
  ASSERT_EQ(lampOnShow(), "CeilingOn1");
  // Scenario 0 differs from the others here: pressing it again draws a design. setLamp() hides the
  // old pair and shows the new lit lamp, because isOnState is still true.
  pressScenario(0);  // the scenario on show: its next design, the light stays on
  EXPECT_TRUE(lit());
  EXPECT_EQ(lampOnShow(), "CeilingOn2") << "neither the old lit lamp nor the dark one stays behind";
  pressSwitch();
  EXPECT_EQ(lampOnShow(), "CeilingOff");
}

TEST_F(LightSwitch, AStaleDesignCounterStillNamesALamp) {
  // One value past the end and one below zero. If the counter came through unchanged, three lamps
  // would turn 7 into 1, and -4 into 2, since C++ gives -4 % 3 as -1 and the added 3 brings it
  // back into range.
  for (int stored : {7, -4}) {
    SCOPED_TRACE(stored);
    ef::Prefs::setInt("Level1", stored);
    enterScenario();
    pressSwitch();
    const std::string lamp = lampOnShow();
    // Which lamp comes up is left open; the rule is only that the index stays within the list.
    EXPECT_TRUE(lamp == "CeilingOn0" || lamp == "CeilingOn1" || lamp == "CeilingOn2") << lamp;
  }
}
