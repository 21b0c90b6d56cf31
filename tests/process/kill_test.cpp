// The kill test: the game buys a page with coins and clears levels (tests/process/kill_round.play)
// and is stopped with SIGKILL, first right after each of its commits in turn, then at random
// moments. After every stop the file must be whole and hold coins and unlocks that moved together:
//   coins + 2500 x (page bought) - 25 x (levels cleared) = 5000, the coins it started with.
#include <gtest/gtest.h>

#include <random>

#include "game_process.h"

using namespace everyfix::process;

namespace {

constexpr int kStartCoins = 5000, kStartLevel = 41, kPagePrice = 2500, kLevelCoins = 25;
const char* kPage = "ChallengePageLock";

// The state every round starts from, written in one transaction while no game runs.
void resetSaves(const fs::path& db) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  sqlite3_busy_timeout(h, 5000);
  const std::string sql = "BEGIN; DELETE FROM prefs WHERE key = '" + std::string(kPage) + "';" +
                          "INSERT OR REPLACE INTO prefs VALUES('gamecoins', 0, " + std::to_string(kStartCoins) + ");" +
                          "INSERT OR REPLACE INTO prefs VALUES('levelNumber', 0, " + std::to_string(kStartLevel) + ");" +
                          "COMMIT;";
  EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
  sqlite3_close(h);
}

// What a round left: whole, and the invariant. The coins' default (250) only shows when a round
// was stopped before its first commit, so absent values read as the round's start.
void expectWhole(const fs::path& db, const std::string& round) {
  ASSERT_EQ(integrityOf(db), "ok") << round;
  auto v = savedInts(db);
  auto at = [&](const char* k, int def) { return v.count(k) ? v[k] : def; };
  const int coins = at("gamecoins", kStartCoins), level = at("levelNumber", kStartLevel), page = at(kPage, 0);
  EXPECT_EQ(coins + kPagePrice * page - kLevelCoins * (level - kStartLevel), kStartCoins)
      << round << ": coins " << coins << ", page " << page << ", progress " << level;
}

}  // namespace

TEST(KillTest, CoinsAndUnlocksMoveTogetherAcrossKills) {
  const fs::path data = freshDir("kill");
  const std::string script = std::string(EVERYFIX_PROCESS_DIR) + "/kill_round.play";
  // A short run creates the file; then a whole round, whose own checks say that it does what the
  // invariant counts (the page bought, three levels cleared).
  ASSERT_EQ(Game::start(data, {"--seconds", "0.1"}).wait(60), 0);
  resetSaves(data / "prefs.db");
  const auto t0 = SteadyClock::now();
  {
    Game g = Game::start(data, {"--script", script});
    ASSERT_EQ(g.wait(120), 0) << g.errors();
  }
  const double roundSeconds = std::chrono::duration<double>(SteadyClock::now() - t0).count();
  expectWhole(data / "prefs.db", "a whole round");

  // Stopped right after commit 1, 2, 3, ... until a round ends before its stop comes.
  int stops = 0;
  for (int n = 1; n < 400; ++n) {
    resetSaves(data / "prefs.db");
    Game g = Game::start(data, {"--script", script}, {"EVERYFIX_TEST_KILL_AFTER_COMMITS=" + std::to_string(n)});
    const int status = g.wait(120);
    ASSERT_NE(status, -1) << "round " << n << " hung";
    expectWhole(data / "prefs.db", "stopped after commit " + std::to_string(n));
    if (status == 0) break;
    ASSERT_EQ(status, 100 + SIGKILL) << g.errors();
    ++stops;
  }
  EXPECT_GE(stops, 4) << "a commit at least for the page and each level";

  // Random moments within a round, wherever they fall (opening, a frame, a commit).
  std::mt19937 rng(20261223);
  std::uniform_real_distribution<double> when(0.0, roundSeconds);
  for (int round = 0; round < 40; ++round) {
    resetSaves(data / "prefs.db");
    Game g = Game::start(data, {"--script", script});
    std::this_thread::sleep_for(std::chrono::duration<double>(when(rng)));
    g.signal(SIGKILL);
    g.wait(10);
    expectWhole(data / "prefs.db", "random kill " + std::to_string(round));
  }
}
