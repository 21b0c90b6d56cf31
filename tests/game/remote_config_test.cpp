// Remote values: read from the local file after the third service's start-up, handed to the
// restart-pacing timer, and left alone when the fetch fails or the set lacks a value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ads_timer.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "services/analytics/analytics_log.h"
#include "services/analytics/analytics_starters.h"
#include "services/remote/remote_config.h"

using namespace everyfix;
namespace fs = std::filesystem;

namespace {

// The engine is declared after the store, the log and the line buffer, so it is destroyed before
// them and its components can still use them while they go. RemoteConfig and FirebaseManager keep
// static state, which the constructor resets so that no test inherits another's fetch.
struct RemoteTest : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  AnalyticsLog log;
  AnalyticsLog::Scoped scopedLog{log};
  // A folder named after the running test keeps its config file apart from those of the other
  // tests.
  fs::path dir = fs::path(EVERYFIX_TEST_TMP) / "remote" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::vector<std::string> lines;
  ef::Engine e;
  AdsTimer* timer = nullptr;

  RemoteTest() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    ef::Engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    RemoteConfig::resetRun();
    FirebaseManager::AdTimer = FirebaseManager::AdmobCounter = 0;
    // What the game core does with the hand-over.
    RemoteConfig::onAdTimer() = [](int s) {
      if (AdsTimer::instance) AdsTimer::instance->timeLeft = static_cast<float>(s);
    };
    timer = e.scene().create("AdsTimer")->addComponent<AdsTimer>();
  }
  ~RemoteTest() override {
    // The sink writes into this fixture's lines, so it has to be detached before the members are
    // destroyed.
    ef::Engine::setLogSink(nullptr);
    RemoteConfig::onAdTimer() = nullptr;
    RemoteConfig::setSource("");
    RemoteConfig::resetRun();
    fs::remove_all(dir);
  }

  void remoteFile(const std::string& text) {
    fs::path p = dir / "remote_config.json";
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before the path is handed over.
    std::ofstream(p) << text;
    RemoteConfig::setSource(p.string());
  }
  /// The third service's start-up and the fetch after it.
  void startServices() {
    e.scene().create("Firebase")->addComponent<FirebaseManager>();
    // Five seconds cover the four-second initialisation delay and leave time for the fetch that
    // follows it.
    e.run(5);
  }
  bool logged(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
};

}  // namespace

TEST_F(RemoteTest, AnAdtimerOf40IsHandedToThePacingTimerAfterTheStartUp) {
  remoteFile(R"({"adtimer": 40, "admobcounter": 3})");
  e.scene().create("Firebase")->addComponent<FirebaseManager>();
  // At 3.9 s nothing has been fetched and the timer keeps its default of 25; the next half second
  // passes the 4 s mark.
  e.run(3.9);  // the third service initialises 4 s after its check
  EXPECT_EQ(timer->timeLeft, 25.0f);
  EXPECT_FALSE(logged("Fetching data..."));
  e.run(0.5);
  EXPECT_EQ(timer->timeLeft, 40.0f);
  EXPECT_EQ(FirebaseManager::AdTimer, 40);
  EXPECT_EQ(FirebaseManager::AdmobCounter, 3);

  // The lines, in their order (the fetch time is the moment of the fetch).
  std::vector<std::string> fetchLines;
  // Keeps only the fetch-related lines. The "Remote data" line is cut to 41 characters, just after
  // "last fetch ", because the time that follows differs on every run.
  for (auto& l : lines)
    if (l.rfind("Fetch", 0) == 0 || l.rfind("Remote data", 0) == 0 || l.rfind("Firebase ", 0) == 0)
      fetchLines.push_back(l.rfind("Remote data", 0) == 0 ? l.substr(0, 41) : l);
  EXPECT_EQ(fetchLines, (std::vector<std::string>{"Fetching data...", "Fetch completed successfully!",
                                                  "Remote data loaded and ready (last fetch ", "Firebase Timer=40",
                                                  "Firebase Admob=3"}));

  // The timer runs its new period from then on.
  timer->ResetTimer();
  // Counting from the reset, 39.9 s is just short of the new 40 s period and 40.1 s just past it.
  e.run(39.9);
  EXPECT_FALSE(timer->canShowAd);
  e.run(0.2);
  EXPECT_TRUE(timer->canShowAd);
}

TEST_F(RemoteTest, AFailedFetchHandsNothingOn) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file at all
  };
  // The garbage text contains adtimer=40 but is not JSON, and the array is valid JSON but not an
  // object; neither may lead to a period of 40.
  const std::vector<Case> cases = {
      {"no file", std::nullopt},
      {"garbage", "adtimer=40"},
      {"not an object", "[40]"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    lines.clear();
    // Only one fetch is allowed per run, so each case has to clear that mark before asking again.
    RemoteConfig::resetRun();
    if (c.file) remoteFile(*c.file);
    else RemoteConfig::setSource((dir / "missing.json").string());
    // In the first case no manager exists yet, so the fetch comes through the normal start-up.
    // Later cases find that manager and call Start directly.
    FirebaseManager* fm = FirebaseManager::Instance();
    if (fm) RemoteConfig::Start(*fm);
    else startServices();
    e.run(1);
    EXPECT_EQ(timer->timeLeft, 25.0f) << c.what;
    EXPECT_TRUE(logged("Fetch encountered an error.")) << c.what;
    EXPECT_TRUE(logged("Fetch failed for unknown reason")) << c.what;
    EXPECT_FALSE(logged("Firebase Timer=0")) << c.what;
  }
}

TEST_F(RemoteTest, ASetWithoutAUsableAdtimerKeepsThePeriod) {
  struct Case {
    const char* file;
    float period;
  };
  // A value is used when it is a whole number of zero or more, also when written as text.
  // Negative, fractional and non-numeric values leave the 25 in place.
  const std::vector<Case> cases = {
      {R"({"admobcounter": 2})", 25},  // missing: the period stays (it would have dropped to 0 s)
      {R"({"adtimer": "abc"})", 25},
      {R"({"adtimer": -5})", 25},
      {R"({"adtimer": 12.5})", 25},
      {R"({"adtimer": "30"})", 30},  // remote values often come as texts
      {R"({"adtimer": 0})", 0},      // a server that asks for 0 gets it
  };
  startServices();
  for (const auto& c : cases) {
    // Put back for every case, so a period set by an earlier one cannot pass for this one's
    // result.
    timer->timeLeft = 25;
    RemoteConfig::resetRun();
    remoteFile(c.file);
    RemoteConfig::Start(*FirebaseManager::Instance());
    e.run(0.1);
    EXPECT_EQ(timer->timeLeft, c.period) << c.file;
    EXPECT_TRUE(logged("Fetch completed successfully!")) << c.file;
  }
}

TEST_F(RemoteTest, OneFetchPerRunAndEveryOutcomeHasItsLine) {
  remoteFile(R"({"adtimer": 40})");
  startServices();
  // A second Start without resetRun must not fetch, so the count of "Fetching data..." stays at 1.
  RemoteConfig::Start(*FirebaseManager::Instance());
  e.run(1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Fetching data..."), 1);

  struct Case {
    FetchResult::Task task;
    FetchResult::Status status;
    FetchResult::Reason reason;
    std::vector<std::string> lines;
  };
  using T = FetchResult::Task;
  using S = FetchResult::Status;
  using R = FetchResult::Reason;
  // The first line follows from the task and the second from the status and reason, so a completed
  // task can still report a throttled or pending fetch.
  const std::vector<Case> cases = {
      {T::Canceled, S::Failure, R::Error, {"Fetch canceled.", "Fetch failed for unknown reason"}},
      {T::Completed, S::Failure, R::Throttled,
       {"Fetch completed successfully!", "Fetch throttled until 2026-12-24 10:00:00"}},
      {T::Completed, S::Pending, R::None, {"Fetch completed successfully!", "Latest Fetch call still pending."}},
  };
  for (const auto& c : cases) {
    lines.clear();
    FetchResult r;
    r.task = c.task;
    r.status = c.status;
    r.reason = c.reason;
    // Set for every case, but expected only in the throttled one's output.
    r.throttledUntil = "2026-12-24 10:00:00";
    RemoteConfig::FetchComplete(r);
    // Comparing the whole list also catches extra lines and a wrong order.
    EXPECT_EQ(lines, c.lines);
  }
}
