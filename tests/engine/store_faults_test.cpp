// Preference store under trouble: values that belong together committed as one, a process stopped
// between two saves, a lock another process holds, a read-only data folder and a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/store.h"

using namespace ef;
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Folders under the system's temporary folder: a child that drops to another user must reach them.
class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "everyfix_store_faults_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    fs::permissions(root_, fs::perms::all);
    dir_ = root_ / "data";
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::all);
    Engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
  }
  void TearDown() override {
    Engine::setLogSink(nullptr);
    std::error_code ec;
    fs::permissions(dir_, fs::perms::all, ec);
    fs::remove_all(root_, ec);
  }
  fs::path db() const { return dir_ / "prefs.db"; }

  // Runs `body` in a child process; its exit status (or 100 + a signal) is the result.
  static int inChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
      Engine::setLogSink([](const std::string&) {});
      _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }

  // Retries until nothing waits in memory, at most `seconds`.
  static bool savedWithin(PrefStore& s, double seconds) {
    auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
    while (s.hasUnsaved() || s.cannotSave()) {
      if (SteadyClock::now() > end) return false;
      s.retry();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  fs::path root_, dir_;
  std::vector<std::string> logs_;
};

}  // namespace

TEST_F(StoreFaults, ATransactionStagesItsWritesAndCommitsThemOnce) {
  auto s = PrefStore::openInDir(dir_.string());
  ASSERT_TRUE(s->persistent());
  ASSERT_TRUE(s->setInt("gamecoins", 3000));
  const int before = s->commits();
  {
    PrefStore::Transaction outer(*s);
    s->setInt("gamecoins", s->getInt("gamecoins") - 2500);
    EXPECT_EQ(s->getInt("gamecoins"), 500) << "reads see what is staged";
    {
      PrefStore::Transaction inner(*s);
      s->setInt("PageLock", 1);
      s->deleteKey("PageLockAdCounter");
      EXPECT_TRUE(inner.commit());
    }
    EXPECT_EQ(s->commits(), before) << "an inner transaction does not commit";
  }
  EXPECT_EQ(s->commits(), before + 1);
  EXPECT_FALSE(s->hasUnsaved());
  s.reset();
  s = PrefStore::openInDir(dir_.string());
  EXPECT_EQ(s->getInt("gamecoins"), 500);
  EXPECT_EQ(s->getInt("PageLock"), 1);
}

// A process stopped right after any one commit leaves the coins and the page together: both
// changed or neither. Without the transaction the stop after the first commit splits them.
TEST_F(StoreFaults, AProcessStoppedAfterAnyCommitNeverLeavesHalfATransaction) {
  for (int stopAt = 1; stopAt <= 3; ++stopAt) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    int status = inChild([&] {
      auto s = PrefStore::openInDir(dir_.string());
      if (!s->persistent()) return 2;
      s->setInt("gamecoins", 3000);
      PrefStore::commitObserver() = [&](int commits) {
        if (commits == stopAt) _exit(0);  // as sudden as a kill: no destructor runs
      };
      for (int round = 0; round < 2; ++round) {
        PrefStore::Transaction t(*s);
        s->setInt("gamecoins", s->getInt("gamecoins") - 1000);
        s->setInt("page" + std::to_string(round), 1);
      }
      return 0;
    });
    ASSERT_EQ(status, 0) << stopAt;
    auto s = PrefStore::openInDir(dir_.string());
    const int pages = s->getInt("page0") + s->getInt("page1");
    EXPECT_EQ(s->getInt("gamecoins", -1), 3000 - 1000 * pages) << "stopped after commit " << stopAt;
  }
}

TEST_F(StoreFaults, AHeldLockNeverFreezesASaveAndTheSavesFollowInOrderWhenItGoes) {
  auto s = PrefStore::openInDir(dir_.string());
  ASSERT_TRUE(s->setInt("kept", 1));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  double worst = 0;
  for (int i = 1; i <= 20; ++i) {
    auto t0 = SteadyClock::now();
    EXPECT_FALSE(s->setInt("n", i));
    s->setInt("k" + std::to_string(i), i);
    worst = std::max(worst, std::chrono::duration<double>(SteadyClock::now() - t0).count());
  }
  s->deleteKey("kept");
  // Each save gave up after a few milliseconds instead of the 5 s the file may be waited for.
  EXPECT_LT(worst, 0.5);
  EXPECT_EQ(s->getInt("n"), 20);
  EXPECT_TRUE(s->cannotSave());
  EXPECT_EQ(std::count_if(logs_.begin(), logs_.end(), [](auto& l) { return l.find("could not save") != std::string::npos; }),
            1);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(savedWithin(*s, 5));
  EXPECT_FALSE(s->cannotSave());
  s.reset();
  s = PrefStore::openInDir(dir_.string());
  EXPECT_EQ(s->getInt("n"), 20) << "the last value of a key is the one kept";
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(s->getInt("k" + std::to_string(i)), i);
  EXPECT_FALSE(s->hasKey("kept"));
}

// Read-only data folder: the player's progress is read, new values wait, and all of it reaches
// the file once the folder can be written. Run as another user when the tests run as root, for
// whom no folder is read-only.
TEST_F(StoreFaults, AReadOnlyFolderShowsTheSavedProgressAndSavesOnceItIsWritable) {
  {
    auto s = PrefStore::openInDir(dir_.string());
    s->setInt("levelNumber", 7);
    s->setInt("gamecoins", 425);
  }
  fs::permissions(db(), fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<std::string> lines;
    Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    int code = 0;
    {
      auto s = PrefStore::openInDir(dir_.string());
      if (s->getInt("levelNumber") != 7 || s->getInt("gamecoins") != 425) code = 11;
      else if (!s->cannotSave() || s->setInt("gamecoins", 450)) code = 12;
      else if (s->getInt("gamecoins") != 450) code = 13;
      else if (lines.size() != 1 || lines[0].find("cannot write") == std::string::npos) code = 14;
      char c = 'r';
      if (write(toParent[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1) code = 15;
      if (code == 0 && !savedWithin(*s, 5)) code = 16;
    }
    _exit(code);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  fs::permissions(dir_, fs::perms::all);
  ASSERT_EQ(write(toChild[1], &c, 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0) << "10 user, 11 values, 12 save, 13 memory, 14 log, 15 sync, 16 retry";
  auto s = PrefStore::openInDir(dir_.string());
  EXPECT_EQ(s->getInt("levelNumber"), 7);
  EXPECT_EQ(s->getInt("gamecoins"), 450);
}

// A disk that takes no more bytes at start-up (the file-size limit plays the full disk).
TEST_F(StoreFaults, AFullDiskAtStartShowsTheSavedProgressAndSavesOnceThereIsRoom) {
  {
    auto s = PrefStore::openInDir(dir_.string());
    s->setInt("levelNumber", 12);
    s->setInt("HintValue", 3);
  }
  int status = inChild([&] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    rlimit full = lim;
    full.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 10;
    auto s = PrefStore::openInDir(dir_.string());
    if (s->getInt("levelNumber") != 12 || s->getInt("HintValue") != 3) return 11;
    if (s->setInt("levelNumber", 13)) return 12;
    if (!s->cannotSave()) return 13;
    s->retry();  // still full: nothing changes
    if (s->getInt("levelNumber") != 13) return 14;
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 15;
    return savedWithin(*s, 5) ? 0 : 16;
  });
  ASSERT_EQ(status, 0) << "10 limit, 11 values, 12 save, 13 state, 14 memory, 15 room, 16 retry";
  auto s = PrefStore::openInDir(dir_.string());
  EXPECT_EQ(s->getInt("levelNumber"), 13);
  EXPECT_EQ(s->getInt("HintValue"), 3);
}
