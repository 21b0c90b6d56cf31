// Saved values the game reads and writes: out-of-range values read as safe ones (and never crash
// the screens that index with them), counters held at the top of their range, and the writes of
// one player action found together in the file after every single commit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <thread>

#include "flow_fixture.h"
#include "../process/saved_file.h"

#include "core/level_catalogue.h"
#include "core/pref_keys.h"
#include "core/save_notice.h"
#include "core/saved_values.h"
#include "ui/level_selection.h"
#include "ui/level_selection_covers.h"
#include "ui/main_menu.h"
#include "ui/main_menu_anims.h"
#include "ui/offers.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;
namespace fs = std::filesystem;

namespace {

struct SavedValues : FlowFixture {
  std::vector<std::string> logs;
  SavedValues() {
    saved::resetLogged();
    ef::Engine::setLogSink([this](const std::string& l) { logs.push_back(l); });
  }
  ~SavedValues() override { ef::Engine::setLogSink(nullptr); }
  size_t linesAbout(const std::string& key) const {
    return std::count_if(logs.begin(), logs.end(),
                         [&](const std::string& l) { return l.find("Saved value " + key + " ") != std::string::npos; });
  }
};

// The file as a kill right after a commit would leave it, read beside the game's own connection.
std::map<std::string, int> fileValues(const fs::path& db) { return everyfix::process::savedInts(db); }

// A file-backed store in place of the fixture's, and the file's state after every commit.
struct CommittedSaves : FlowFixture {
  fs::path dir = fs::path(EVERYFIX_TEST_TMP) /
                 ("commits_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<ef::PrefStore> file;
  std::optional<ef::PrefStore::Scoped> scoped;
  std::vector<std::map<std::string, int>> afterEachCommit;

  CommittedSaves() {
    fs::remove_all(dir);
    file = ef::PrefStore::openInDir(dir.string());
    scoped.emplace(*file);
  }
  ~CommittedSaves() override {
    ef::PrefStore::commitObserver() = nullptr;
    scoped.reset();
    file.reset();
    fs::remove_all(dir);
  }
  void watchCommits() {
    ef::PrefStore::commitObserver() = [this](int) { afterEachCommit.push_back(fileValues(dir / "prefs.db")); };
  }
  static int at(const std::map<std::string, int>& m, const std::string& key, int def) {
    auto it = m.find(key);
    return it == m.end() ? def : it->second;
  }
};

}  // namespace

// A progress below 0 used to index the selection's buttons: every Play crashed, for good.
TEST_F(SavedValues, ANegativeProgressOpensTheSelectionAndTheFirstLevel) {
  for (int stored : {-1, -100000, INT_MIN}) {
    SCOPED_TRACE(stored);
    saved::resetLogged();
    logs.clear();
    ef::Prefs::setInt(keys::kLevelNumber, stored);
    ef::Prefs::setInt(keys::kCoins, 1234);
    gm().isSimpleLevelSelection = true;
    ASSERT_TRUE(engine->loadSceneNow("LevelSelection"));
    frames(30);
    ASSERT_NE(LevelSelection::instance, nullptr);
    EXPECT_EQ(gm().GetLevelNumber(), 0);
    enterFromMenu();
    ASSERT_NE(lm(), nullptr);
    EXPECT_EQ(lm()->curLevelNumber, 0);
    EXPECT_NE(level(), nullptr) << "the first level is on show";
    EXPECT_EQ(linesAbout(keys::kLevelNumber), 1u) << "one line however often it is read";
    EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), stored) << "the player's file is not rewritten";
    EXPECT_EQ(ef::Prefs::getInt(keys::kCoins), 1234);
  }
}

TEST_F(SavedValues, EachKeyReadsInsideItsRange) {
  struct Case {
    std::string key;
    int stored, def, read;
  };
  const Case cases[] = {
      {keys::kLevelNumber, 1000, 0, LevelCatalogue::kMainCount},  // past the end: the end
      {keys::kLevelNumber, 56, 0, 56},
      {keys::kCoins, -5, 250, 0},
      {keys::kHintValue, INT_MIN, 0, 0},
      {keys::kFirst3Levels, -1, 0, 0},
      {keys::kSounds, 7, 0, 0},  // a flag out of range: the reader's default (sound on)
      {keys::kRateShowAtPlace1, -1, 0, 0},
      {keys::kMaxAdStop, 2, 0, 0},
      {keys::chapterUnlocked(2), 9, 0, 0},
      {keys::showNotificationFor(20), 1, 0, 1},
      {"Level_3_Comp", 1, 0, 1},
      {"someLevelsOwnKey", -7, 0, -7},  // a key the framework does not know is read as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
    saved::resetLogged();
    logs.clear();
    ef::Prefs::setInt(c.key, c.stored);
    EXPECT_EQ(saved::getInt(c.key, c.def), c.read);
    EXPECT_EQ(saved::getInt(c.key, c.def), c.read);
    EXPECT_EQ(linesAbout(c.key), c.read == c.stored ? 0u : 1u);
    EXPECT_EQ(ef::Prefs::getInt(c.key), c.stored);
  }
  ef::Prefs::setFloat(keys::kMinTime, std::nanf(""));
  EXPECT_EQ(saved::getFloat(keys::kMinTime, 10.0f, 0.0f, 3600.0f), 10.0f);
}

// 2147483630 coins plus a level's 25 used to read as -2147483641.
TEST_F(SavedValues, CountersStopAtTheTopOfTheirRange) {
  ef::Prefs::setInt(keys::kCoins, 2147483630);
  gm().AddCoins(25);
  EXPECT_EQ(gm().GetCoinsValue(), INT_MAX);

  ef::Prefs::setInt(keys::kHintValue, INT_MAX);
  EXPECT_TRUE(giveFirstHint());
  EXPECT_EQ(ef::Prefs::getInt(keys::kHintValue), INT_MAX);

  ef::Prefs::setInt(keys::kAnimationNumber, INT_MAX);
  EXPECT_EQ(nextMenuAnimationSet(), 2) << "the last set, and the count starts again";
  EXPECT_EQ(ef::Prefs::getInt(keys::kAnimationNumber), 0);

  gm().isSimpleLevelSelection = true;
  ef::Prefs::setInt(keys::kLevelNumber, INT_MAX);
  gm().LevelCleared();
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), LevelCatalogue::kMainCount);
  gm().isSimpleLevelSelection = false;
  gm().selectedLevel = INT_MAX;
  gm().LevelCleared();
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), LevelCatalogue::kMainCount);
  gm().selectedLevel = 0;

  ef::Prefs::setInt(keys::kChapNumber, INT_MAX);
  EXPECT_EQ(CountChapterVideo(), INT_MAX);

  // A whole level cleared at the top: the coins, the move count and the progress.
  gm().isSimpleLevelSelection = true;
  ef::Prefs::setInt(keys::kLevelNumber, 3);
  ef::Prefs::setInt(keys::kCoins, INT_MAX - 10);
  ef::Prefs::setInt(keys::kFirst3Levels, INT_MAX);
  enterFromMenu();
  ASSERT_NE(level(), nullptr);
  level()->markCleared();
  seconds(3.1);
  EXPECT_EQ(gm().GetCoinsValue(), INT_MAX);
  EXPECT_EQ(ef::Prefs::getInt(keys::kFirst3Levels), INT_MAX);
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 4);
}

TEST_F(SavedValues, APageLocksVideoCountStopsAtTheTop) {
  ef::Object* o = engine->scene().create("ChallengePageLock");
  auto* lock = o->addComponent<PageLock>();
  ef::Prefs::setInt(lock->counterKey(), INT_MAX);
  lock->VideoWatches();
  EXPECT_EQ(ef::Prefs::getInt(lock->counterKey()), INT_MAX);
  EXPECT_EQ(ef::Prefs::getInt("ChallengePageLock"), 1);
}

// The coins a page costs and the page itself: after every commit the file holds both or neither.
TEST_F(CommittedSaves, APageBoughtWithCoinsIsOneCommit) {
  ef::Prefs::setInt(keys::kCoins, 3000);
  ef::Object* o = engine->scene().create("ChallengePageLock");
  auto* lock = o->addComponent<PageLock>();
  frames(1);
  watchCommits();
  lock->UnlockWithCoins();
  ASSERT_FALSE(afterEachCommit.empty());
  for (const auto& m : afterEachCommit)
    EXPECT_EQ(at(m, keys::kCoins, 250) + 2500 * at(m, "ChallengePageLock", 0), 3000);
  EXPECT_EQ(afterEachCommit.size(), 1u);
  EXPECT_EQ(at(afterEachCommit.back(), keys::kCoins, 0), 500);
}

// A level cleared: the progress and its 25 coins, also when the rate dialogue holds the move on.
TEST_F(CommittedSaves, ALevelClearedSavesItsProgressAndCoinsTogether) {
  for (int frontier : {2, 9}) {
    SCOPED_TRACE(frontier);
    ef::Prefs::setInt(keys::kLevelNumber, frontier);
    ef::Prefs::setInt(keys::kCoins, 1000);
    enterFromMenu();
    ASSERT_NE(level(), nullptr);
    afterEachCommit.clear();
    watchCommits();
    level()->markCleared();
    seconds(3.5);
    if (frontier == 9) lm()->CloseRateUs();
    frames(2);
    ef::PrefStore::commitObserver() = nullptr;
    ASSERT_FALSE(afterEachCommit.empty());
    for (const auto& m : afterEachCommit)
      EXPECT_EQ(at(m, keys::kCoins, 250) - 25 * (at(m, keys::kLevelNumber, 0) - frontier), 1000);
    EXPECT_EQ(at(afterEachCommit.back(), keys::kLevelNumber, 0), frontier + 1);
    EXPECT_EQ(gm().GetCoinsValue(), 1025);
  }
}

// Another program holds the save file: the player is told once, the note goes by itself, and
// the saves reach the file when the lock goes.
TEST_F(CommittedSaves, ThePlayerIsToldOnceWhenProgressCannotBeSaved) {
  ef::Object* holder = engine->scene().create("SaveNotice");
  auto* notice = holder->addComponent<SaveNotice>();
  frames(2);
  EXPECT_EQ(notice->banner(), nullptr) << "nothing to tell while saving works";

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  gm().AddCoins(25);
  frames(1);
  ASSERT_NE(notice->banner(), nullptr);
  ef::Object* text = notice->banner()->scene().find("SaveNoticeBanner/panel/text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getComponent<ef::Text>()->text, SaveNotice::kText);
  seconds(SaveNotice::kShowSeconds + 0.1);
  EXPECT_EQ(notice->banner(), nullptr) << "it goes by itself";
  gm().AddCoins(25);
  frames(2);
  EXPECT_EQ(notice->banner(), nullptr) << "once a run";

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (int i = 0; i < 300 && file->hasUnsaved(); ++i) {
    file->retry();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(file->cannotSave());
  EXPECT_EQ(CommittedSaves::at(fileValues(dir / "prefs.db"), keys::kCoins, 0), 300);
}
