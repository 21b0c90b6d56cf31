// The level flow's main roads on lists that hold real levels only, as the game's list file will
// once every place has its level: nothing of the flow may lean on the plain test level being
// somewhere. Every built level but the test level takes the places in turn.
#include "flow_fixture.h"

#include <algorithm>
#include <optional>

#include "core/level_registry.h"
#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {

struct RealLevelsOnly : FlowFixture {
  std::vector<std::string> real;
  std::optional<LevelCatalogue::Scoped> lists;
  ef::Ref<LevelManager> before;

  RealLevelsOnly() {
    // Real levels use the game's other systems from their first frame.
    engine->addSystem(std::make_unique<ef::PhysicsSystem>());
    engine->addSystem(std::make_unique<ef::AnimatorSystem>());
    engine->addSystem(std::make_unique<ef::ParticleSimulation>());
    for (const std::string& n : LevelRegistry::instance().names())
      if (n != "TestLevel") real.push_back(n);
    std::sort(real.begin(), real.end());
    LevelLists l;
    size_t next = 0;
    auto fill = [&](std::vector<std::string>& list, int n) {
      for (int i = 0; i < n; ++i) list.push_back(real[next++ % real.size()]);
    };
    fill(l.main, LevelCatalogue::kMainCount);
    for (auto& set : l.bundles) fill(set, 5);
    l.challenges = {l.main[12], l.main[30], l.main[47]};
    lists.emplace(std::move(l));
  }
  std::string at(int place) const { return LevelCatalogue::mainSequence()[static_cast<size_t>(place)]; }
  bool onShow(const std::string& name) { return everyfix::testing::isLevelNamed(level(), name); }
  void win() {
    before = lm();
    ASSERT_NE(level(), nullptr);
    EXPECT_TRUE(level()->markCleared());
  }
  bool reloaded() const { return before.expired() && LevelManager::instance; }
};

}  // namespace

TEST_F(RealLevelsOnly, TheListsHoldNoTestLevel) {
  ASSERT_GE(real.size(), 2u);
  std::vector<const std::vector<std::string>*> all = {&LevelCatalogue::mainSequence(), &LevelCatalogue::challenges()};
  for (int s = 0; s < LevelCatalogue::kBundleCount; ++s) all.push_back(&LevelCatalogue::bundle(s));
  for (const auto* list : all) EXPECT_EQ(std::count(list->begin(), list->end(), "TestLevel"), 0);
}

TEST_F(RealLevelsOnly, MainSequenceClearsAndMovesOnToTheNextPlace) {
  enterFromMenu();
  EXPECT_TRUE(onShow(at(0)));
  const int coins = gm().GetCoinsValue();
  win();
  seconds(3);
  EXPECT_TRUE(reloaded());
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 1);
  EXPECT_EQ(gm().GetCoinsValue(), coins + 25);
  frames(1);
  EXPECT_EQ(lm()->curLevelNumber, 1);
  EXPECT_TRUE(onShow(at(1)));
}

// Whatever way a level reaches its success (here the generic one the script word `level clear`
// takes), the completion runs once and the next place follows: no level may swallow it, for
// every built level.
TEST_F(RealLevelsOnly, EveryLevelsSuccessRunsTheCompletionOnce) {
  for (size_t i = 0; i < real.size(); ++i) {
    const std::string& name = real[i];
    SCOPED_TRACE(name);
    LevelLists l;
    l.main = {name, real[(i + 1) % real.size()]};
    LevelCatalogue::Scoped only(std::move(l));
    LevelOutcome::reset();
    ef::Prefs::setInt(keys::kLevelNumber, 0);
    enterFromMenu();
    ASSERT_TRUE(onShow(name));
    win();
    seconds(3.2);
    EXPECT_EQ(LevelOutcome::completions, 1);
    EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 1) << "the progress moved on";
  }
}

// The completion screen dims the level and shows its praise over it: no level's picture, canvas
// or particles may draw above that screen, whatever order the level's art asks for.
TEST_F(RealLevelsOnly, NoLevelDrawsOverTheCompletionScreen) {
  for (size_t i = 0; i < real.size(); ++i) {
    const std::string& name = real[i];
    SCOPED_TRACE(name);
    LevelLists l;
    l.main = {name};
    LevelCatalogue::Scoped only(std::move(l));
    ef::Prefs::setInt(keys::kLevelNumber, 0);
    enterFromMenu();
    ASSERT_TRUE(onShow(name));
    const ef::Object* flow = find("FlowCanvas");
    ASSERT_NE(flow, nullptr);
    const int praise = flow->getComponent<ef::Canvas>()->sortingOrder;
    const ef::Object& root = level()->object();
    for (const auto* s : root.getComponentsInChildren<ef::SpriteRenderer>(true))
      EXPECT_LT(s->sortingOrder, praise) << s->gameObject()->path();
    for (const auto* c : root.getComponentsInChildren<ef::Canvas>(true))
      EXPECT_LT(c->sortingOrder, praise) << c->gameObject()->path();
    for (const auto* p : root.getComponentsInChildren<ef::ParticleSystem>(true))
      EXPECT_LT(p->settings().sortingOrder, praise) << p->gameObject()->path();
  }
}

TEST_F(RealLevelsOnly, AFailureOpensTheFailDialogueASecondLater) {
  ef::Prefs::setInt(keys::kLevelNumber, 5);
  enterFromMenu();
  EXPECT_TRUE(onShow(at(5)));
  EXPECT_TRUE(level()->markFailed());
  seconds(1.02);
  EXPECT_TRUE(ui()->levelFailDialogue->activeInHierarchy());
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 5);
}

TEST_F(RealLevelsOnly, ScenarioPlayRestartsTheSameLevel) {
  enterSelected(7, false);
  const std::string name = at(7);
  EXPECT_TRUE(onShow(name));
  before = lm();
  level()->ResetLevelWithAd();
  frames(2);
  EXPECT_TRUE(reloaded());
  EXPECT_TRUE(onShow(name));
  EXPECT_EQ(lm()->curLevelNumber, 7);
}

TEST_F(RealLevelsOnly, TheTenthPlaceAnnouncesItsChapterWithARealLevel) {
  ef::Prefs::setInt(keys::kLevelNumber, 10);
  enterFromMenu();
  EXPECT_TRUE(onShow(at(10)));
  EXPECT_TRUE(ui()->chapterDialogue->activeInHierarchy());
}

TEST_F(RealLevelsOnly, TheEndsOfTheListsLeadToTheSelection) {
  // After the last main place.
  ef::Prefs::setInt(keys::kLevelNumber, LevelCatalogue::kMainCount - 1);
  enterFromMenu();
  EXPECT_TRUE(onShow(at(LevelCatalogue::kMainCount - 1)));
  win();
  seconds(3);
  frames(1);
  EXPECT_EQ(engine->scene().name(), "LevelSelection");
  // After the last level of an extra set.
  gm().isBundleLevelMode = true;
  gm().bundleNumber = 2;
  gm().bundleLevelNumber = 4;
  enter();
  EXPECT_TRUE(onShow(LevelCatalogue::bundle(2)[4]));
  win();
  seconds(3);
  frames(1);
  EXPECT_EQ(engine->scene().name(), "LevelSelection");
}
