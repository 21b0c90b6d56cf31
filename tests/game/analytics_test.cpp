// Analytics: the facades' once-only progression events, game-data bodies, the event catalogue,
// revenue reports, the start-up objects and the bounded JSON-lines files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/store.h"
#include "services/ads/ad_revenue.h"
#include "services/analytics/analytics_facades.h"
#include "services/analytics/analytics_log.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/analytics_starters.h"
#include "services/remote/remote_config.h"

using namespace everyfix;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each test gets a fresh store and log. RemoteConfig keeps its state outside the fixture, so it is
// reset both before and after, and no test sees what another one fetched.
struct AnalyticsTest : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scopedStore{*store};
  AnalyticsLog log;
  AnalyticsLog::Scoped scopedLog{log};
  std::vector<std::string> lines;

  AnalyticsTest() {
    ef::Engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    RemoteConfig::resetRun();
  }
  ~AnalyticsTest() override {
    ef::Engine::setLogSink(nullptr);
    RemoteConfig::resetRun();
  }
  AnalyticsRecorder& rec() { return log.recorder(); }
  bool logged(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
};

// Gives different texts for a missing event and a missing body, so a failed comparison tells which
// it was, and a null pointer is never followed.
std::string bodyOf(const AnalyticsEvent* e) { return e ? e->params.value("body", std::string("<none>")) : "<no event>"; }

}  // namespace

TEST_F(AnalyticsTest, CompletingALevelTwiceSendsItsProgressionEventOnceAndItsDesignEventTwice) {
  // Level numbers count from 0 here and from 1 in event names, so 4 is reported as Level_5.
  GameEvents::levelComplete(4);
  GameEvents::levelComplete(4);
  EXPECT_EQ(rec().count(EventKind::Progression, "Level_5"), 1u);
  EXPECT_EQ(rec().count(EventKind::Design, "Level_5_Comp"), 2u);
  EXPECT_EQ(rec().count(EventKind::GameData, "GameData"), 2u);
  EXPECT_EQ(rec().last(EventKind::Progression, "Level_5")->params["status"], "Complete");

  // The once-only key lives in the store: a new run (a fresh log) still sends nothing more.
  AnalyticsLog nextRun;
  // Reports now go to the new log while the preference store stays the same, which is what a
  // restart of the game looks like to the facades.
  AnalyticsLog::Scoped scoped(nextRun);
  // The facade takes the finished name, not the index that GameEvents turns into one.
  GA_Aanalytics::GA_LevelCompleteEvent("Level_5");
  EXPECT_EQ(nextRun.recorder().count(EventKind::Progression), 0u);
  // The key has the same text as the design event, but it is a stored flag: 1 means the
  // progression event was sent.
  EXPECT_EQ(ef::Prefs::getInt("Level_5_Comp"), 1);
  // Start and complete are separate keys.
  GA_Aanalytics::GA_LevelStartEvent("Level_5");
  // Its count is 1 although completion was already recorded, as the start is guarded by a key of
  // its own.
  EXPECT_EQ(nextRun.recorder().count(EventKind::Progression, "Level_5"), 1u);
}

TEST_F(AnalyticsTest, GameDataBodiesAreValidJsonForAnyParts) {
  struct Case {
    std::vector<std::string> parts;
    std::string body;
  };
  // One part becomes a plain JSON string; each further part adds a level of nesting, with the last
  // part as the innermost value. Quotes, backslashes and line breaks must come out escaped.
  const std::vector<Case> cases = {
      {{"ChapterTwoClicked"}, R"("ChapterTwoClicked")"},
      {{"Level_3", "Start"}, R"({"Level_3":"Start"})"},
      {{"a", "b", "c"}, R"({"a":{"b":"c"}})"},
      {{"say \"hi\"", "back\\slash"}, R"({"say \"hi\"":"back\\slash"})"},
      {{"line\nbreak"}, R"("line\nbreak")"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, because the check below expects exactly one event.
    rec().clear();
    AppmetricaAnalytics::ReportCustomEvent(AppmetricaAnalytics::AnalyticsType::GameData, c.parts);
    ASSERT_EQ(rec().count(EventKind::GameData, "GameData"), 1u) << c.body;
    std::string body = bodyOf(rec().last(EventKind::GameData, "GameData"));
    EXPECT_EQ(body, c.body);
    // With exceptions turned off, bad JSON gives a discarded value, so the check below can fail
    // and print the body.
    json parsed = json::parse(body, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << body;
    // The parts come back out of the body unchanged, nested as they went in.
    json inner = parsed;
    // Steps through all parts but the last as keys: for a, b, c it enters a, then b, and is left
    // with the value c. With a single part the loop does not run.
    for (size_t i = 0; i + 1 < c.parts.size(); ++i) {
      ASSERT_TRUE(inner.is_object() && inner.contains(c.parts[i])) << body;
      // Safe although it assigns a part of inner to inner: the library takes the right side by
      // value, so the copy exists before the old object goes.
      inner = inner[c.parts[i]];
    }
    EXPECT_EQ(inner, c.parts.back());
  }
  rec().clear();
  // An empty list of parts sends nothing at all, while the Extras type is sent under its own name.
  AppmetricaAnalytics::ReportCustomEvent(AppmetricaAnalytics::AnalyticsType::GameData, {});
  AppmetricaAnalytics::ReportCustomEvent(AppmetricaAnalytics::AnalyticsType::Extras, {"x"});
  EXPECT_EQ(rec().count(EventKind::GameData, "GameData"), 0u);
  EXPECT_EQ(rec().count(EventKind::GameData, "Extras"), 1u);
}

TEST_F(AnalyticsTest, CatalogueEventsCarryTheirExactTexts) {
  // One call with the texts it must report; an empty text requires that no event of that kind is
  // sent.
  struct Case {
    std::function<void()> send;
    std::string design;  // "" : no design event
    std::string body;    // "" : no game-data event
  };
  // Levels and bundles are passed from 0 and named from 1: bundleLevelStart(1, 4) gives
  // VIP_Bundle_2_5. The second number of designShown and scenarioOpenedByVideo goes through
  // unchanged, as do the numbers of playNowAnimDialogue and rewChapter.
  const std::vector<Case> cases = {
      {[] { GameEvents::levelStart(0); }, "Level_1_Start", R"({"Level_1":"Start"})"},
      {[] { GameEvents::levelStartScenario(2); }, "Level_3_Start_Open", R"({"Level_3":"Start_Open"})"},
      {[] { GameEvents::bundleLevelStart(1, 4); }, "VIP_Bundle_2_5_Start", R"({"VIP_Bundle_2_5":"Start"})"},
      {[] { GameEvents::bundleLevelComplete(0, 0); }, "", R"({"VIP_Bundle_1_1":"Complete"})"},
      {[] { GameEvents::inGameChapterOpen(9); }, "Level_10_InGame_Chapter_Open",
       R"({"Level_10":"_InGame_Chapter_Open"})"},
      {[] { GameEvents::designShown(6, 2); }, "level_7_reset_2", R"("level_7_reset_2")"},
      {[] { GameEvents::scenarioOpenedByVideo(6, 1); }, "level_7_rev_1", R"("level_7_rev_1")"},
      {[] { GameEvents::nextLevel(11); }, "next_level_12", R"("next_level_12")"},
      {[] { GameEvents::chapterTwoClicked(); }, "ChapterTwoClicked", R"("ChapterTwoClicked")"},
      {[] { GameEvents::playNowAnimDialogue(12); }, "PlayNowAnimDialogue_12", R"("PlayNowAnimDialogue12")"},
      {[] { GameEvents::rewChapter(3); }, "RewChapter3", R"("RewChapter3")"},
      {[] { GameEvents::skipLevel(); }, "SkipLevel", ""},
      {[] { GameEvents::tripleCoins(); }, "3XCoins", ""},
      {[] { GameEvents::pageLock("PageLock_2"); }, "PageLock_2", ""},
      {[] { GameEvents::lowMemory(); }, "LowMemory", R"("LowMemory")"},
  };
  for (const auto& c : cases) {
    rec().clear();
    c.send();
    auto designs = rec().all(EventKind::Design);
    if (c.design.empty()) {
      // The message shows the body because the design text, which would name the case, is empty
      // here.
      EXPECT_TRUE(designs.empty()) << c.body;
    } else {
      // ASSERT rather than EXPECT: the next line reads the first element, which must exist.
      ASSERT_EQ(designs.size(), 1u) << c.design;
      EXPECT_EQ(designs[0]->name, c.design);
    }
    auto data = rec().all(EventKind::GameData);
    if (c.body.empty()) {
      EXPECT_TRUE(data.empty()) << c.design;
    } else {
      ASSERT_EQ(data.size(), 1u) << c.body;
      EXPECT_EQ(bodyOf(data[0]), c.body);
    }
  }
  // Starts are once-only progression events too: the extra-set start above already sent its own.
  rec().clear();
  // Bundle 2_5 was started in the table, and clearing the recorder does not clear the key in the
  // store.
  GameEvents::bundleLevelStart(1, 4);
  EXPECT_EQ(rec().count(EventKind::Progression), 0u);
  // Level 8 does not occur in the table, so its event goes out; this shows the zero above comes
  // from the key and not from progression events being off.
  GameEvents::levelStart(7);
  EXPECT_EQ(rec().count(EventKind::Progression, "Level_8"), 1u);
}

TEST_F(AnalyticsTest, AdEventsNameTheirNetworkAndPlacement) {
  GA_Aanalytics::GA_RewardedEventMAX();
  GA_Aanalytics::GA_RewardOnWatchVideoADMOB("Chapter");
  auto ads = rec().all(EventKind::Ad);
  ASSERT_EQ(ads.size(), 2u);
  // Compares the whole object, key order included. No placement was passed to this call, so
  // Rewarded is what it fills in by itself.
  EXPECT_EQ(ads[0]->params, nlohmann::ordered_json::parse(
                                R"({"action":"Show","type":"RewardedVideo","network":"MAX","placement":"Rewarded"})"));
  EXPECT_EQ(ads[1]->params["action"], "RewardReceived");
  EXPECT_EQ(ads[1]->params["network"], "ADMOB");
  EXPECT_EQ(ads[1]->params["placement"], "Chapter");
}

TEST_F(AnalyticsTest, SecondaryImpressionOf12500MillionthsReports0_0125Dollars) {
  // The third service drops events until it is initialized; without this line ad_impression would
  // never reach the recorder.
  ThirdAnalytics::markInitialized();
  AdImpression v;
  v.valueMicros = 12500;
  reportSecondaryRevenue(v, "unit-7");

  // The nearest float to 0.0125 is about 0.0125000002, so the widened value differs from the
  // double 0.0125 and the exact checks below need this one.
  const double expected = static_cast<double>(0.0125f);  // single precision, then widened
  auto* named = rec().last(EventKind::Named, "ad_impression");
  ASSERT_NE(named, nullptr);
  // Comparing the dumped text also fixes the order of the keys. The number is printed by the same
  // library, so its digits match.
  EXPECT_EQ(named->params.dump(), R"({"ad_platform":"AdMob","value":)" + json(expected).dump() + R"(,"currency":"USD"})");
  EXPECT_NEAR(named->params["value"].get<double>(), 0.0125, 1e-9);

  auto revenue = rec().all(EventKind::Revenue);
  // One impression gives two revenue reports, attribution first and the custom service second; the
  // indexes below rely on that order.
  ASSERT_EQ(revenue.size(), 2u);
  EXPECT_EQ(revenue[0]->service, AnalyticsService::Attribution);
  EXPECT_EQ(revenue[0]->params["source"], "admob_sdk");
  EXPECT_DOUBLE_EQ(revenue[0]->params["revenue"].get<double>(), expected);
  EXPECT_EQ(revenue[1]->service, AnalyticsService::Custom);
  EXPECT_EQ(revenue[1]->params["ad_network"], "Admob_Native");
  EXPECT_EQ(revenue[1]->params["ad_type"], 2);  // rewarded
  EXPECT_EQ(revenue[1]->params["ad_unit_id"], "unit-7");
  // The key must be left out entirely, not sent with an empty value.
  EXPECT_FALSE(revenue[1]->params.contains("placement"));
  EXPECT_TRUE(logged("Admob Rev: 0.0125"));
}

TEST_F(AnalyticsTest, PrimaryImpressionReportsSixParametersInOrderAndALowerCasePlacement) {
  ThirdAnalytics::markInitialized();
  AdImpression info;
  info.networkName = "Local";
  info.adUnitId = "u1";
  info.revenueUsd = 0.012;
  reportPrimaryRevenue(info, "Chapter_Video");

  auto* named = rec().last(EventKind::Named, "ad_impression");
  ASSERT_NE(named, nullptr);
  std::vector<std::string> order;
  // The parameters keep the order in which they were added, so this list shows the order they are
  // sent in.
  for (auto& [k, v] : named->params.items()) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(named->params["ad_platform"], "AppLovin");
  // Unlike the secondary network's value, this one must not pass through single precision.
  EXPECT_DOUBLE_EQ(named->params["value"].get<double>(), 0.012);

  auto revenue = rec().all(EventKind::Revenue);
  ASSERT_EQ(revenue.size(), 2u);
  EXPECT_EQ(revenue[0]->params["source"], "applovin_max_sdk");
  EXPECT_EQ(revenue[0]->params["unit"], "REWARDED_u1");
  EXPECT_EQ(revenue[1]->params["placement"], "chapter_video");
  EXPECT_TRUE(logged("MAX Rev: 0.012"));

  // Ad-type codes and which formats carry a placement.
  const int codes[] = {1, 4, 3, 2, 6, 0, 6, 6};
  // Values 0 to 6 are passed as they are, and the last step passes -1 instead of 7, so a value
  // outside the range has to give code 6.
  for (int f = 0; f < 8; ++f) EXPECT_EQ(AppmetricaAnalytics::GetAdType(f == 7 ? -1 : f), codes[f]) << f;
  using F = AppmetricaAnalytics::AdFormat;
  rec().clear();
  // A banner is reported but loses its placement, although one is given.
  AppmetricaAnalytics::ReportRevenue_Applovin(&info, F::Banner, "Top");
  // Without impression data nothing is reported, so the count below stays at 1.
  AppmetricaAnalytics::ReportRevenue_Applovin(nullptr, F::Rewarded, "Top");
  ASSERT_EQ(rec().count(EventKind::Revenue), 1u);
  EXPECT_FALSE(rec().all(EventKind::Revenue)[0]->params.contains("placement"));
}

TEST_F(AnalyticsTest, ThirdServiceStartsFourSecondsAfterItsCheckAndDropsEventsBefore) {
  ef::Engine e;
  auto* fm = e.scene().create("Firebase")->addComponent<FirebaseManager>();
  ThirdAnalytics::logEvent("early");
  // 3.9 seconds and then 0.2 more put the two checks just before and just after the 4-second mark.
  e.run(3.9);
  EXPECT_FALSE(fm->_firebaseInitialized);
  // The check has already answered by now; what is left is the wait before the service starts.
  EXPECT_EQ(fm->_dependencyStatus, DependencyStatus::Available);
  e.run(0.2);
  EXPECT_TRUE(fm->_firebaseInitialized);
  // Gives the position of a line's first appearance. A missing line would give the end of the
  // list, so the presence of all three is asserted before their order is compared.
  auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
  ASSERT_TRUE(logged("Enabling data collection.") && logged("Set user properties.") && logged("Fetching data..."));
  EXPECT_LT(at("Enabling data collection."), at("Set user properties."));
  EXPECT_LT(at("Set user properties."), at("Fetching data..."));  // remote values come after
  EXPECT_EQ(log.state().userProperties["sign_up_method"], "Google");
  fm->ReportEvent("late");
  EXPECT_EQ(rec().count(EventKind::Named, "early"), 0u);
  EXPECT_EQ(rec().count(EventKind::Named, "late"), 1u);

  // Both starters are single and persistent: a second copy destroys its object.
  auto* a = e.scene().create("Analytics")->addComponent<Analytics>();
  EXPECT_TRUE(log.state().firstStarted);
  // The extra copies are made on objects of their own, and a frame is run before counting, so
  // their removal has taken effect.
  e.scene().create("Analytics2")->addComponent<Analytics>();
  e.scene().create("Firebase2")->addComponent<FirebaseManager>();
  e.frame(1.0 / 60);
  EXPECT_EQ(e.scene().findComponents<Analytics>().size(), 1u);
  EXPECT_EQ(e.scene().findComponents<FirebaseManager>().size(), 1u);
  EXPECT_EQ(Analytics::inst(), a);
  EXPECT_TRUE(a->object().persistent() && fm->object().persistent());
}

TEST_F(AnalyticsTest, UnavailableDependenciesAreLoggedAndNothingStarts) {
  // Set before the component exists, so its check finds this status.
  ThirdAnalytics::setLocalDependencyStatus(DependencyStatus::UnavailableUpdateRequired);
  ef::Engine e;
  auto* fm = e.scene().create("Firebase")->addComponent<FirebaseManager>();
  // Well past the 4 seconds a normal start takes, so a start that was merely late would be
  // noticed.
  e.run(10);
  EXPECT_FALSE(fm->_firebaseInitialized);
  EXPECT_TRUE(logged("Could not resolve all Firebase dependencies: UnavailableUpdateRequired"));
  EXPECT_FALSE(logged("Fetching data..."));
}

TEST(AnalyticsFiles, JsonLinesFilesRotateAtTheirLimitKeepingOnePreviousFile) {
  fs::path dir = fs::path(EVERYFIX_TEST_TMP) / "analytics_rotation";
  // Files left by an earlier run would upset the sizes and line counts checked below.
  fs::remove_all(dir);
  AnalyticsLogDef def;
  def.folder = dir.string();
  // Small enough that 40 events fill the file and force it to rotate.
  def.maxFileBytes = 600;
  AnalyticsLog log(def);
  AnalyticsLog::Scoped scoped(log);
  for (int i = 0; i < 40; ++i) FirstAnalytics::designEvent("event_" + std::to_string(i));
  // Goes to another service, which writes a separate file and so does not disturb the event
  // numbers checked below.
  SecondAnalytics::reportEvent("GameData", "\"x\"");

  fs::path current = dir / "events.jsonl", previous = dir / "events.jsonl.1";
  ASSERT_TRUE(fs::exists(current));
  ASSERT_TRUE(fs::exists(previous));
  // Both files stay within the limit, so the rotation has to come before the write that would
  // cross it.
  EXPECT_LE(fs::file_size(current), 600u);
  EXPECT_LE(fs::file_size(previous), 600u);
  EXPECT_FALSE(fs::exists(dir / "events.jsonl.2"));
  EXPECT_TRUE(fs::exists(dir / "custom.jsonl"));  // each service has its own file

  // Every line is one JSON object; the newest event is the last line of the current file, and the
  // previous file ends right where the current one begins.
  auto read = [](const fs::path& p) {
    // Parses each line by itself; a line that is not valid JSON throws and fails the test.
    std::vector<json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  };
  auto now = read(current), before = read(previous);
  ASSERT_FALSE(now.empty());
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(now.back()["name"], "event_39");
  EXPECT_EQ(now.back()["kind"], "design");
  // Skips the six characters of event_ to get the number: event_37 gives 37, and the previous file
  // must then end with event_36, so no event is lost between the two.
  int firstNow = std::stoi(now.front()["name"].get<std::string>().substr(6));
  EXPECT_EQ(before.back()["name"], "event_" + std::to_string(firstNow - 1));
  EXPECT_EQ(log.recorder().count(EventKind::Design), 40u);  // memory keeps everything

  // A line longer than the limit still gets written, alone in its file.
  FirstAnalytics::designEvent(std::string(1000, 'z'));
  // The 1000 characters alone exceed the 600-byte limit. The old content is moved out first, so
  // this line is the only one in the file.
  EXPECT_EQ(read(current).size(), 1u);
  fs::remove_all(dir);
}

TEST(AnalyticsFiles, AnUnwritableFolderKeepsReportsInMemoryAndSaysSoOnce) {
  fs::path blocker = fs::path(EVERYFIX_TEST_TMP) / "analytics_blocker";
  // The parent folder must exist, or the stream below would fail silently and leave nothing in the
  // way.
  fs::create_directories(blocker.parent_path());
  // The temporary stream is closed at the end of this statement, so the file is there before the
  // log is set up.
  std::ofstream(blocker) << "a file where the folder should be";
  std::vector<std::string> lines;
  ef::Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  AnalyticsLogDef def;
  // A folder cannot be created beneath a regular file, which makes the failure certain whatever
  // rights the test runs with.
  def.folder = (blocker / "analytics").string();
  AnalyticsLog log(def);
  AnalyticsLog::Scoped scoped(log);
  FirstAnalytics::designEvent("a");
  FirstAnalytics::designEvent("b");
  // The sink refers to the local list of lines, so it is removed before that list goes away.
  ef::Engine::setLogSink(nullptr);
  EXPECT_EQ(log.recorder().count(EventKind::Design), 2u);
  // Two reports failed to reach the disk, yet the log says so one time, so a long session would
  // not flood its output.
  EXPECT_EQ(lines.size(), 1u);
  fs::remove(blocker);
}

TEST(AnalyticsMemory, TheRecorderKeepsTheNewestReportsOfALongSession) {
  AnalyticsRecorder rec;
  // Goes 5000 past the limit, so old events must have been dropped by the end.
  const size_t total = AnalyticsRecorder::kMaxEvents + 5000;
  for (size_t i = 0; i < total; ++i)
    rec.add({AnalyticsService::Events, EventKind::Design, "e" + std::to_string(i)});
  EXPECT_LE(rec.events().size(), AnalyticsRecorder::kMaxEvents);
  // The lower bound leaves room to drop old events in blocks of up to a tenth of the limit instead
  // of one by one.
  EXPECT_GE(rec.events().size(), AnalyticsRecorder::kMaxEvents * 9 / 10);
  EXPECT_EQ(rec.events().back().name, "e" + std::to_string(total - 1));
  // The oldest event must be the one that went, while the newest is still last in the list.
  EXPECT_EQ(rec.count(EventKind::Design, "e0"), 0u);
}
