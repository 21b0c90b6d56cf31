// Saves that are never lost: writers killed at random moments, damaged files found at start-up,
// and two processes writing to one data folder at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/store.h"

using namespace ef;
namespace fs = std::filesystem;

namespace {

fs::path dirFor(const std::string& name) {
  return fs::path(EVERYFIX_TEST_TMP) / ("durability_" + std::to_string(getpid()) + "_" + name);
}

fs::path freshDir(const std::string& name) {
  fs::path d = dirFor(name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Independent of the store: SQLite's full check of the file as it lies on disk. Read-write, since
// a reader must be able to replay a log left by a killed writer.
std::string integrityOf(const fs::path& db) {
  sqlite3* h = nullptr;
  std::string result;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result = std::string("cannot open: ") + sqlite3_errmsg(h);
  } else {
    sqlite3_busy_timeout(h, 5000);
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    else
      result = std::string("cannot check: ") + sqlite3_errmsg(h);
    sqlite3_finalize(q);
  }
  sqlite3_close(h);
  return result;
}

class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
  }
  // A failed test leaves its folders behind for a look at the files.
  void TearDown() override {
    Engine::setLogSink(nullptr);
    if (!HasFailure())
      for (const char* name : {"kill", "damage", "twice", "two"}) fs::remove_all(dirFor(name));
  }
  std::vector<std::string> logs_;
};

constexpr int kKeys = 37;
// Every fifth write goes to an odd key as text, the rest to plain keys as integers.
bool isTextWrite(int seq) { return seq % 5 == 0; }
std::string keyOf(int seq) {
  return (isTextWrite(seq) ? "odd 'key' \"🔑\" " : "k") + std::to_string(seq % kKeys);
}
int readBack(const PrefStore& s, const std::string& key) {
  if (key[0] == 'k') return s.getInt(key, -1);
  std::string t = s.getString(key, "-1");
  return std::stoi(t);
}

}  // namespace

// The child writes ever-growing numbers and reports each write the store acknowledged; the
// parent kills it at a random moment (also while it is still opening the file) and then
// expects every acknowledged number, or a later one, on reopen. The same file carries over from
// run to run, so opening a file that was just killed mid-write is exercised as well; every tenth
// run starts without a file, so a kill while the file is being created is covered too.
TEST_F(QuietLog, KilledWritersLoseNoAcknowledgedWrite) {
  const fs::path dir = freshDir("kill");
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> killAfterUs(0, 40000);
  std::map<std::string, int> acked;  // key -> highest acknowledged value
  int seq = 0, runsWithAcks = 0, totalAcks = 0;
  const int kRuns = 120;

  for (int run = 0; run < kRuns; ++run) {
    if (run % 10 == 0) {
      fs::remove_all(dir);
      acked.clear();
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int first = seq;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      auto s = PrefStore::openInDir(dir.string());
      for (int n = first; n < first + 100000; ++n) {
        bool saved = isTextWrite(n) ? s->setString(keyOf(n), std::to_string(n)) : s->setInt(keyOf(n), n);
        if (!saved) _exit(3);
        if (write(fds[1], &n, sizeof n) != sizeof n) _exit(4);
      }
      _exit(0);
    }
    close(fds[1]);
    int n, acksThisRun = 0;
    // Three runs in four time the kill from the writer's first acknowledged write, so a loaded
    // machine, where opening the file alone can outlast the longest wait, still kills writers in
    // the middle of their work; the fourth times it from the start, kills while opening included.
    if (run % 4 != 0 && read(fds[0], &n, sizeof n) == sizeof n) {
      acked[keyOf(n)] = n;
      seq = n + 1;
      ++acksThisRun;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status << " (seed " << seed << ")";

    while (read(fds[0], &n, sizeof n) == sizeof n) {
      acked[keyOf(n)] = n;
      seq = n + 1;
      ++acksThisRun;
    }
    close(fds[0]);
    // The unacknowledged write in flight may or may not have landed: skip past it either way.
    seq += 1;
    totalAcks += acksThisRun;
    runsWithAcks += acksThisRun > 0;

    if (fs::exists(dir / "prefs.db"))
      ASSERT_EQ(integrityOf(dir / "prefs.db"), "ok") << "run " << run << " (seed " << seed << ")";
    else
      ASSERT_TRUE(acked.empty()) << "acknowledged writes but no file, run " << run;
    auto s = PrefStore::openInDir(dir.string());
    ASSERT_TRUE(s->persistent());
    ASSERT_TRUE(s->damagedCopy().empty()) << "run " << run << " (seed " << seed << ")";
    for (const auto& [key, value] : acked) {
      int got = readBack(*s, key);
      ASSERT_GE(got, value) << "lost write to '" << key << "' in run " << run << " (seed " << seed << ")";
      ASSERT_LT(got, seq) << "value never written, run " << run;
    }
  }
  EXPECT_TRUE(logs_.empty()) << logs_.front();
  // The test means something only if most kills hit a writer in the middle of its work.
  EXPECT_GT(runsWithAcks, kRuns / 2) << "seed " << seed;
  RecordProperty("acknowledged_writes", totalAcks);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& db)> make;
  bool isFile;
};

TEST_F(QuietLog, ADamagedFileIsKeptAsideAndTheGameStartsFromDefaults) {
  std::mt19937 rng(7);
  auto garbage = [&](size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
  };
  const std::vector<Damage> cases = {
      {"garbage", [&](const fs::path& db) { writeFile(db, garbage(8192)); }, true},
      {"header then garbage",
       [&](const fs::path& db) { writeFile(db, std::string("SQLite format 3\0", 16) + garbage(4080)); }, true},
      {"truncated",
       [&](const fs::path& db) {
         {
           auto s = PrefStore::openInDir(db.parent_path().string());
           for (int i = 0; i < 400; ++i) s->setString("level_" + std::to_string(i), std::string(200, 'v'));
         }
         fs::resize_file(db, fs::file_size(db) / 2);
       },
       true},
      {"foreign database",
       [&](const fs::path& db) {
         sqlite3* h = nullptr;
         sqlite3_open(db.c_str(), &h);
         sqlite3_exec(h, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1);", nullptr, nullptr, nullptr);
         sqlite3_close(h);
       },
       true},
      {"directory",
       [&](const fs::path& db) {
         fs::create_directories(db);
         writeFile(db / "inside.txt", "keep me");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs_.clear();
    const fs::path dir = freshDir("damage");
    const fs::path db = dir / "prefs.db";
    c.make(db);
    const std::string before = c.isFile ? readFile(db) : "";

    auto s = PrefStore::openInDir(dir.string());
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->size(), 0u);
    EXPECT_EQ(s->getInt("gamecoins", 250), 250);
    ASSERT_FALSE(s->damagedCopy().empty());
    EXPECT_EQ(fs::path(s->damagedCopy()).filename().string().rfind("prefs.db.damaged-", 0), 0u);
    if (c.isFile) EXPECT_TRUE(readFile(s->damagedCopy()) == before) << "the aside copy differs from the damaged file";
    else EXPECT_EQ(readFile(fs::path(s->damagedCopy()) / "inside.txt"), "keep me");
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("damaged"), std::string::npos);
    EXPECT_NE(logs_[0].find(s->damagedCopy()), std::string::npos);

    // The fresh file works and the next start finds nothing wrong.
    EXPECT_TRUE(s->setInt("gamecoins", 300));
    const std::string aside = s->damagedCopy();
    s.reset();
    s = PrefStore::openInDir(dir.string());
    EXPECT_TRUE(s->damagedCopy().empty());
    EXPECT_EQ(s->getInt("gamecoins"), 300);
    EXPECT_TRUE(fs::exists(aside));
  }
}

TEST_F(QuietLog, DamageTwiceInOneSecondKeepsBothCopies) {
  const fs::path dir = freshDir("twice");
  writeFile(dir / "prefs.db", "first garbage, long enough to be a header of some kind......................");
  std::string first = PrefStore::openInDir(dir.string())->damagedCopy();
  writeFile(dir / "prefs.db", "second garbage, long enough to be a header of some kind.....................");
  std::string second = PrefStore::openInDir(dir.string())->damagedCopy();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(readFile(first).substr(0, 5), "first");
  EXPECT_EQ(readFile(second).substr(0, 6), "second");
}

// Both children start on a folder without a file, so creating it races as well.
TEST_F(QuietLog, TwoProcessesWritingAtOnceKeepBothSetsOfValues) {
  const int kPerChild = 300;
  for (int round = 0; round < 3; ++round) {
    const fs::path dir = freshDir("two");
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
      kids[k] = fork();
      ASSERT_GE(kids[k], 0);
      if (kids[k] == 0) {
        auto s = PrefStore::openInDir(dir.string());
        if (!s->persistent()) _exit(2);
        // A save that meets the other's lock waits in memory (false) and goes with a later one;
        // closing the store saves what is left.
        const std::string prefix = k == 0 ? "a" : "b";
        for (int i = 0; i < kPerChild; ++i) {
          s->setInt(prefix + std::to_string(i), i);
          s->setString("shared", prefix + std::to_string(i));
        }
        s.reset();
        _exit(0);
      }
    }
    for (pid_t kid : kids) {
      int status = 0;
      waitpid(kid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ", status " << status;
    }
    EXPECT_EQ(integrityOf(dir / "prefs.db"), "ok");
    auto s = PrefStore::openInDir(dir.string());
    ASSERT_TRUE(s->damagedCopy().empty());
    EXPECT_EQ(s->size(), 2u * kPerChild + 1);
    for (int i = 0; i < kPerChild; ++i) {
      ASSERT_EQ(s->getInt("a" + std::to_string(i), -1), i) << i;
      ASSERT_EQ(s->getInt("b" + std::to_string(i), -1), i) << i;
    }
    const std::string last = s->getString("shared");
    EXPECT_TRUE(last == "a" + std::to_string(kPerChild - 1) || last == "b" + std::to_string(kPerChild - 1)) << last;
  }
}
