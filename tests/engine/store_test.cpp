// Preference store: typed reads with the caller's default, values that survive a reopen, odd keys,
// the installed store, and honest results when a write cannot be saved.
#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/engine.h"
#include "engine/store.h"

using namespace ef;
namespace fs = std::filesystem;

namespace {

// Runs the preference store against real files in a directory made for one test, plus in-memory
// stores where no file is needed. Most tests write through one store, destroy it and open another
// on the same path, so the later reads have to come from disk. Failed saves are provoked by a
// second SQLite connection that holds a lock, or by a path that cannot be a directory. Log lines
// are collected in the fixture so that tests can check what was reported. Stores are locals of the
// test body, so they are closed before TearDown deletes their files.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs and neighbouring tests out of each other's
    // files.
    dir_ = fs::path(EVERYFIX_TEST_TMP) / ("store_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a run that died before TearDown may have left this directory
    // behind with old values in it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    Engine::setLogSink(nullptr);
    fs::remove_all(dir_);
  }
  std::unique_ptr<PrefStore> openStore() { return PrefStore::openInDir(dir_.string()); }

  fs::path dir_;
  std::vector<std::string> logs_;
};

}  // namespace

TEST_F(StoreTest, ReadsGiveTheCallersDefaultForAbsentKeysAndOtherKinds) {
  // A store asked for in memory reports its writes as successful, unlike one that fell back to
  // memory because its file could not be opened.
  auto s = PrefStore::inMemory();
  EXPECT_EQ(s->getInt("gamecoins", 250), 250);
  EXPECT_EQ(s->getFloat("minTime", 10.0f), 10.0f);
  EXPECT_EQ(s->getString("name", "none"), "none");
  EXPECT_FALSE(s->hasKey("gamecoins"));

  ASSERT_TRUE(s->setInt("n", 7));
  ASSERT_TRUE(s->setFloat("f", 2.5f));
  ASSERT_TRUE(s->setString("t", "x"));
  EXPECT_EQ(s->getInt("n", -1), 7);
  EXPECT_EQ(s->getFloat("f"), 2.5f);
  EXPECT_EQ(s->getString("t"), "x");
  // A value of another kind reads as absent.
  EXPECT_EQ(s->getFloat("n", -1.0f), -1.0f);
  // The default is -1 because a conversion of 2.5 would give 2, and a plain zero could not be told
  // from a missing value.
  EXPECT_EQ(s->getInt("f", -1), -1);
  EXPECT_EQ(s->getString("n", "d"), "d");
  EXPECT_TRUE(s->hasKey("n"));

  // Overwriting with another kind replaces the value entirely.
  ASSERT_TRUE(s->setString("n", "seven"));
  EXPECT_EQ(s->getInt("n", -1), -1);
  EXPECT_EQ(s->getString("n"), "seven");
}

TEST_F(StoreTest, ValuesChangesAndDeletesSurviveAReopen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::string big(1 << 20, 'z');
  {
    // The inner scope destroys this store, so the one opened below cannot be reading its memory.
    auto s = openStore();
    ASSERT_TRUE(s->persistent());
    EXPECT_TRUE(s->setInt("min", INT_MIN));
    EXPECT_TRUE(s->setInt("max", INT_MAX));
    // One third has no exact decimal or binary form, so the exact comparison after the reopen
    // fails if saving loses even the last bit.
    EXPECT_TRUE(s->setFloat("third", 1.0f / 3.0f));
    EXPECT_TRUE(s->setFloat("negzero", -0.0f));
    EXPECT_TRUE(s->setFloat("inf", -inf));
    EXPECT_TRUE(s->setFloat("nan", nan));
    EXPECT_TRUE(s->setFloat("tiny", std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(s->setString("empty", ""));
    EXPECT_TRUE(s->setString("big", big));
    EXPECT_TRUE(s->setString("quotes", "it's \"quoted\"; DROP TABLE prefs; --"));
    EXPECT_TRUE(s->setInt("kind", 1));
    EXPECT_TRUE(s->setFloat("kind", 1.5f));
    EXPECT_TRUE(s->setInt("gone", 3));
    EXPECT_TRUE(s->deleteKey("gone"));
    EXPECT_TRUE(s->deleteKey("never-set"));
  }
  auto s = openStore();
  EXPECT_TRUE(s->damagedCopy().empty());
  EXPECT_EQ(s->getInt("min", 0), INT_MIN);
  EXPECT_EQ(s->getInt("max", 0), INT_MAX);
  EXPECT_EQ(s->getFloat("third"), 1.0f / 3.0f);
  // -0.0f compares equal to 0.0f, so only the sign bit shows that it survived. The positive
  // default makes a missing key fail too.
  EXPECT_TRUE(std::signbit(s->getFloat("negzero", 1.0f)));
  EXPECT_EQ(s->getFloat("inf"), -inf);
  EXPECT_TRUE(std::isnan(s->getFloat("nan", 0.0f)));
  EXPECT_EQ(s->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_TRUE(s->hasKey("empty"));
  // The non-empty default separates a stored empty string from an absent key.
  EXPECT_EQ(s->getString("empty", "default"), "");
  EXPECT_EQ(s->getString("big"), big);
  EXPECT_EQ(s->getString("quotes"), "it's \"quoted\"; DROP TABLE prefs; --");
  EXPECT_EQ(s->getInt("kind", -1), -1);
  EXPECT_EQ(s->getFloat("kind"), 1.5f);
  EXPECT_FALSE(s->hasKey("gone"));
  // Twelve distinct keys were set and "gone" was deleted, which leaves 11; "kind" counts once
  // although it was written twice, and deleting "never-set" adds nothing.
  EXPECT_EQ(s->size(), 11u);

  EXPECT_TRUE(s->deleteAll());
  EXPECT_EQ(s->size(), 0u);
  EXPECT_TRUE(s->setInt("after", 1));
  // Assigning directly would open the second store while the first was still alive, so the first
  // is closed beforehand.
  s.reset();
  s = openStore();
  EXPECT_EQ(s->size(), 1u);
  EXPECT_EQ(s->getInt("after"), 1);
}

TEST_F(StoreTest, OddKeysRoundTripAndStayDistinct) {
  // Near twins sit in the list on purpose: padded and blank keys, two cases, two Unicode spellings
  // of one letter. The explicit length of 10 keeps the bytes after the embedded NUL, which would
  // otherwise make that key identical to "nul".
  const std::vector<std::string> keys = {
      "",
      " ",
      "  padded  ",
      "'",
      "\"",
      "'); DROP TABLE prefs; --",
      "?1",
      ":key",
      "%",
      "_",
      "a\\b/c.d",
      "tab\there",
      "line\nbreak",
      "NULL",
      "ключ",
      "日本語のキー",
      "🔑🗝️",
      "e\u0301",  // decomposed é: must not be folded into the composed one below
      "\u00e9",
      "Key",
      "key",  // case matters
      std::string("nul\0inside", 10),
      std::string("nul"),
      "\xff\xfe not utf-8",
      std::string(100000, 'k'),
      "ShowNotification_10",
  };
  {
    auto s = openStore();
    // Values start at 1, so the default of 0 used when reading back can never pass for a stored
    // value. If two keys were merged, the size would fall short and the earlier one would read the
    // later one's number.
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(s->setInt(keys[i], static_cast<int>(i) + 1)) << i;
    ASSERT_EQ(s->size(), keys.size());
  }
  auto s = openStore();
  ASSERT_EQ(s->size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s->getInt(keys[i], 0), static_cast<int>(i) + 1) << "key #" << i;
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(s->deleteKey(keys[i])) << i;
  EXPECT_EQ(s->size(), 0u);
  s.reset();
  EXPECT_EQ(openStore()->size(), 0u);
}

TEST_F(StoreTest, TheInstalledStoreServesTheFacadeUntilItsScopeEnds) {
  // Whatever store is current beforehand may already hold this key, so its answer is recorded and
  // compared after the scope instead of assuming -1.
  auto fallbackValue = Prefs::getInt("scoped-key", -1);
  auto s = PrefStore::inMemory();
  {
    PrefStore::Scoped scope(*s);
    EXPECT_EQ(&PrefStore::current(), s.get());
    EXPECT_TRUE(Prefs::setInt("scoped-key", 42));
    EXPECT_TRUE(Prefs::setString("name", "x"));
    EXPECT_EQ(Prefs::getInt("scoped-key"), 42);
  }
  EXPECT_NE(&PrefStore::current(), s.get());
  EXPECT_EQ(s->getInt("scoped-key"), 42);
  EXPECT_EQ(Prefs::getInt("scoped-key", -1), fallbackValue);

  // A store destroyed while installed takes itself out rather than leave a dangling current().
  auto shortLived = PrefStore::inMemory();
  // The returned pointer is kept so the end of the test can put that store back for whatever runs
  // next in this process.
  PrefStore* before = PrefStore::install(shortLived.get());
  shortLived.reset();
  EXPECT_TRUE(Prefs::setInt("after-destroy", 1));
  EXPECT_EQ(Prefs::getInt("after-destroy"), 1);
  PrefStore::install(before);
}

// A write of what the key already holds costs no commit (no wait on the disk), whatever kind
// the value is; a different kind or value, or a backlog from a failed save, is written.
TEST_F(StoreTest, WritingTheValueAlreadyHeldSavesNothing) {
  PrefStoreDef def;
  def.path = (dir_ / "prefs.db").string();
  // A short wait lets the write against the locked database fail quickly.
  def.busyTimeoutMs = 50;
  auto s = PrefStore::open(def);
  ASSERT_TRUE(s->setInt("sounds", 0));
  ASSERT_TRUE(s->setString("name", "x"));
  const int base = s->commits();
  // The rows depend on their order, since each starts from what the previous ones left. "sounds"
  // goes from int 0 to float 0.0 (one commit), stays there (none), then becomes 0.5 (one), giving
  // the total of 2 checked after the loop.
  struct Case { std::function<bool()> write; int commits; const char* what; } cases[] = {
      {[&] { return s->setInt("sounds", 0); }, 0, "same int"},
      {[&] { return s->setString("name", "x"); }, 0, "same text"},
      {[&] { return s->deleteKey("absent"); }, 0, "absent key deleted"},
      {[&] { return s->setFloat("sounds", 0.0f); }, 1, "same number as another kind"},
      {[&] { return s->setFloat("sounds", 0.0f); }, 0, "same float"},
      {[&] { return s->setFloat("sounds", 0.5f); }, 1, "another value"},
  };
  for (const Case& c : cases) {
    const int before = s->commits();
    EXPECT_TRUE(c.write()) << c.what;
    EXPECT_EQ(s->commits() - before, c.commits) << c.what;
  }
  EXPECT_EQ(s->commits() - base, 2);

  // A failed save leaves a backlog: the next write retries it even when its own value is held.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(def.path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing any data.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(s->setInt("level", 4));
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // "name" already holds "x", so this write alone would need no commit. It is the unsaved "level"
  // that has to reach the disk here, as the reopen confirms.
  EXPECT_TRUE(s->setString("name", "x"));
  s.reset();
  EXPECT_EQ(PrefStore::open(def)->getInt("level"), 4);
}

TEST_F(StoreTest, AWriteThatCannotBeSavedSaysSoAndIsRetriedWithTheNext) {
  PrefStoreDef def;
  def.path = (dir_ / "prefs.db").string();
  def.busyTimeoutMs = 50;
  auto s = PrefStore::open(def);
  ASSERT_TRUE(s->persistent());
  ASSERT_TRUE(s->setInt("before", 1));

  // Another process holds the write lock for longer than we wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(def.path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(s->setInt("during", 2));
  // A deletion that cannot be saved also returns false, yet it takes effect in memory at once.
  EXPECT_FALSE(s->deleteKey("before"));
  EXPECT_EQ(s->getInt("during"), 2);  // still there for this run
  EXPECT_FALSE(s->hasKey("before"));
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Two saves failed in a row, the set and the delete, but they share a single log line.
  ASSERT_EQ(logs_.size(), 1u) << "one line per failure streak";
  EXPECT_NE(logs_[0].find("could not save"), std::string::npos);

  // One successful write carries the whole backlog: the reopened file must show "during" as 2,
  // "after" as 3 and "before" gone.
  EXPECT_TRUE(s->setInt("after", 3));
  s.reset();
  s = PrefStore::open(def);
  EXPECT_EQ(s->getInt("during"), 2);
  EXPECT_EQ(s->getInt("after"), 3);
  EXPECT_FALSE(s->hasKey("before"));
}

TEST_F(StoreTest, WithoutAFileTheRunGoesOnInMemoryAndWritesReportNotSaved) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store tries to use a path beneath a regular file.
  std::ofstream(dir_ / "blocker") << "a file where the data folder should be";
  auto s = PrefStore::openInDir((dir_ / "blocker" / "data").string());
  EXPECT_FALSE(s->persistent());
  EXPECT_TRUE(s->damagedCopy().empty());
  EXPECT_FALSE(s->setInt("coins", 5));
  EXPECT_EQ(s->getInt("coins"), 5);
  ASSERT_FALSE(logs_.empty());
  EXPECT_NE(logs_.back().find("in memory"), std::string::npos);
  std::ifstream in(dir_ / "blocker");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a file where the data folder should be");
}

TEST_F(StoreTest, AFileHeldExclusivelyByAnotherProcessIsLeftAlone) {
  PrefStoreDef def;
  def.path = (dir_ / "prefs.db").string();
  def.busyTimeoutMs = 50;
  // The temporary store is destroyed at the end of the statement, which closes the file before the
  // other connection locks it.
  PrefStore::open(def)->setInt("kept", 9);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(def.path.c_str(), &other), SQLITE_OK);
  // In exclusive locking mode SQLite keeps its file lock after COMMIT, until the connection
  // closes, so even reads by the store are shut out.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  auto blocked = PrefStore::open(def);
  EXPECT_FALSE(blocked->persistent());
  EXPECT_TRUE(blocked->damagedCopy().empty()) << "a busy file is not a damaged one";
  sqlite3_close(other);
  blocked.reset();

  EXPECT_EQ(PrefStore::open(def)->getInt("kept"), 9);
  // The value surviving is not enough: no file set aside as damaged may appear in the directory
  // either.
  for (auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos);
}
