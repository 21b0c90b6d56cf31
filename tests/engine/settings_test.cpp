// Settings file: shipped file, defaults for what is missing or wrong, broken files left as found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/engine.h"
#include "engine/settings.h"

using namespace ef;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captured so that tests can demand silence for good input and exactly one line for each
    // problem.
    Engine::setLogSink([this](const std::string& l) { logs_.push_back(l); });
    dir_ = fs::path(EVERYFIX_TEST_TMP) / ("settings_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The sink refers to this fixture and must not outlive it.
    Engine::setLogSink(nullptr);
    fs::remove_all(dir_);
  }
  std::vector<std::string> logs_;
  fs::path dir_;
};

// Compares a sample from each area with a freshly built Settings, so the test follows the defaults
// when they change. The store page is checked in its composed form.
void expectDefaults(const Settings& s) {
  const Settings d;
  EXPECT_EQ(s.applicationId, d.applicationId);
  EXPECT_EQ(s.address(WebPage::PrivacyPolicy), d.privacyPolicyUrl);
  EXPECT_EQ(s.address(WebPage::StorePage), d.storePagePrefix + d.applicationId);
  EXPECT_EQ(s.localRewarded.fillRate, d.localRewarded.fillRate);
  EXPECT_EQ(s.primaryAds.appKey, "");
}

}  // namespace

TEST_F(SettingsTest, TheShippedFileLoadsCleanlyAndHoldsNoSecret) {
  Settings s = Settings::load(Settings::defaultPath());
  // The message after << is evaluated only on failure, that is when there is a line, so front() is
  // not called on an empty vector.
  EXPECT_TRUE(logs_.empty()) << logs_.front();
  EXPECT_FALSE(s.applicationId.empty());
  for (WebPage p : {WebPage::PrivacyPolicy, WebPage::DeveloperPage, WebPage::StorePage})
    EXPECT_EQ(s.address(p).rfind("https://", 0), 0u) << s.address(p);
  EXPECT_EQ(s.address(WebPage::StorePage), s.storePagePrefix + s.applicationId);
  for (const std::string* secret : {&s.firstAnalyticsGameKey, &s.firstAnalyticsSecretKey, &s.secondAnalyticsApiKey,
                                    &s.attributionKey, &s.primaryAds.appKey, &s.secondaryAds.appKey})
    EXPECT_EQ(*secret, "") << "keys are filled in by the release build's settings file, never committed";
}

TEST_F(SettingsTest, GivenValuesWinAndMissingOnesKeepTheirDefaults) {
  Settings s = Settings::parse(R"({
    "application_id": "org.example.fix",
    "links": { "store_page_prefix": "https://shop.example/app/" },
    "analytics": { "second_api_key": "k2" },
    "ads": { "secondary": { "rewarded_unit_id": "unit-7" } },
    "local_rewarded": { "fill_rate": 0.25, "load_seconds": 0 },
    "something_new": [1, 2, 3]
  })", "test");
  // Silence matters here: missing members and the unknown "something_new" are normal and not worth
  // a log line.
  EXPECT_TRUE(logs_.empty());
  EXPECT_EQ(s.address(WebPage::StorePage), "https://shop.example/app/org.example.fix");
  EXPECT_EQ(s.address(WebPage::PrivacyPolicy), Settings().privacyPolicyUrl);
  EXPECT_EQ(s.secondAnalyticsApiKey, "k2");
  EXPECT_EQ(s.secondaryAds.rewardedUnitId, "unit-7");
  // Its neighbour in the same group was given, which must not disturb this one.
  EXPECT_EQ(s.secondaryAds.appKey, "");
  EXPECT_FLOAT_EQ(s.localRewarded.fillRate, 0.25f);
  // A given zero is a value, not a missing one, so it replaces the default.
  EXPECT_FLOAT_EQ(s.localRewarded.loadSeconds, 0.0f);
  EXPECT_FLOAT_EQ(s.localRewarded.failureRate, Settings().localRewarded.failureRate);
}

TEST_F(SettingsTest, AWrongValueFallsBackAloneAndIsNamedInTheLog) {
  struct Case {
    const char* json;
    // The dotted path from the root to the bad member, as the log is expected to name it.
    const char* named;
  };
  const Case cases[] = {
      {R"({"application_id": 12})", "application_id"},
      {R"({"links": "https://x"})", "links"},
      {R"({"links": {"privacy_policy": ["a"]}})", "links.privacy_policy"},
      {R"({"local_rewarded": {"fill_rate": 1.5}})", "local_rewarded.fill_rate"},
      {R"({"local_rewarded": {"failure_rate": -0.1}})", "local_rewarded.failure_rate"},
      {R"({"local_rewarded": {"load_seconds": "2"}})", "local_rewarded.load_seconds"},
      {R"({"ads": {"primary": {"app_key": false}}})", "ads.primary.app_key"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, since the count below must cover this parse alone.
    logs_.clear();
    Settings s = Settings::parse(c.json, "case");
    expectDefaults(s);
    ASSERT_EQ(logs_.size(), 1u) << c.json;
    // The quotes are part of the search, so the full path has to match: "links" would not be found
    // in a line that names "links.privacy_policy".
    EXPECT_NE(logs_[0].find(std::string("\"") + c.named + "\""), std::string::npos) << logs_[0];
  }
  // Only the bad member falls back; its neighbours are read.
  logs_.clear();
  // 7 is a valid number but out of range, like 1.5 and -0.1 above. It is dropped for the default,
  // not clamped to 1.
  Settings s = Settings::parse(R"({"application_id": "a.b", "local_rewarded": {"fill_rate": 7, "failure_rate": 0.5}})",
                               "mixed");
  EXPECT_EQ(s.applicationId, "a.b");
  EXPECT_FLOAT_EQ(s.localRewarded.failureRate, 0.5f);
  EXPECT_FLOAT_EQ(s.localRewarded.fillRate, Settings().localRewarded.fillRate);
  EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(SettingsTest, ABrokenOrMissingFileGivesDefaultsAndIsLeftAsItWas) {
  const std::vector<std::pair<const char*, std::string>> files = {
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0binary", 16)},
      {"cut short", R"({"application_id": "com.x", "links": {)"},
      {"not an object", R"(["application_id", "com.x"])"},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    logs_.clear();
    fs::path p = dir_ / "settings.json";
    // The stream closes at the end of this statement, so load() sees the complete file.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    expectDefaults(Settings::load(p.string()));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(p.string()), std::string::npos);
    std::ifstream in(p, std::ios::binary);
    // Compared byte for byte in binary mode: loading must not repair the file or replace it with
    // defaults, which would lose what a user could still rescue.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
  }
  logs_.clear();
  expectDefaults(Settings::load((dir_ / "absent.json").string()));
  EXPECT_EQ(logs_.size(), 1u);
  logs_.clear();
  // The path exists but cannot be read as a file; it ends in defaults and one log line, like a
  // missing one.
  expectDefaults(Settings::load(dir_.string()));  // a folder
  EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(SettingsTest, AnEmptyPrefixOrIdentifierGivesNoStorePage) {
  Settings s;
  s.applicationId = "";
  // Both parts are required. With either one empty the result is an empty address, not half of
  // one, and the browsers refuse to open that.
  EXPECT_EQ(s.address(WebPage::StorePage), "");
  s.applicationId = "a";
  s.storePagePrefix = "";
  EXPECT_EQ(s.address(WebPage::StorePage), "");
}
