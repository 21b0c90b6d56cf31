// The remote-values text: whole numbers within 64 bits are taken, everything else is refused by
// name (a counter of 2^64 - 1 used to read as -1).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "services/analytics/analytics_starters.h"
#include "services/remote/remote_config.h"
#include "services/remote/remote_values.h"

using namespace everyfix;

// Each row is parsed as the value of one key in a small object. The limits are exact:
// 9223372036854775807 is taken and one more is refused. Quoted whole numbers are read too, so "40"
// gives 40, while "12abc" gives no value.
TEST(RemoteValues, WholeNumbersWithinSixtyFourBitsAreTakenTheRestRefused) {
  struct Case {
    const char* json;
    std::optional<int64_t> value;
  };
  const Case cases[] = {
      {"18446744073709551615", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"\"18446744073709551615\"", std::nullopt},
      {"1.5", std::nullopt},
      {"[3]", std::nullopt},
      {"\"12abc\"", std::nullopt},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"\"40\"", 40},
      {"3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The case text is pasted in unquoted, so a case meant as a JSON string brings its own escaped
    // quotes.
    RemoteValues r = parseRemoteValues(std::string(R"({"admobcounter": )") + c.json + "}");
    // One refused value does not fail the read: the key stays in `values` with an empty optional,
    // and `refused` grows by one.
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.values.at("admobcounter"), c.value);
    EXPECT_EQ(r.refused.size(), c.value ? 0u : 1u);
  }
  EXPECT_FALSE(parseRemoteValues(R"({"adtimer": 1e309})").ok) << "a number too big for a double fails the read";
  EXPECT_FALSE(parseRemoteValues("[1, 2]").ok);
}

TEST(RemoteValues, ARefusedCounterIsLoggedAndReadsAsZero) {
  const auto path = std::filesystem::path(EVERYFIX_TEST_TMP) / "remote_values.json";
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the text is in the file before it
  // is fetched.
  std::ofstream(path) << R"({"adtimer": 40, "admobcounter": 18446744073709551615})";
  std::vector<std::string> lines;
  ef::Engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  RemoteConfig::resetRun();
  // Starting from 7 shows that a refused value overwrites the counter with 0 instead of leaving it
  // alone.
  FirebaseManager::AdmobCounter = 7;
  FetchResult r = RemoteConfig::fetchFile(path.string());
  RemoteConfig::FetchComplete(r);
  // The sink holds a reference to `lines`, so it is removed before that vector goes out of scope.
  ef::Engine::setLogSink(nullptr);
  EXPECT_EQ(FirebaseManager::AdmobCounter, 0);
  EXPECT_EQ(FirebaseManager::AdTimer, 40);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Remote value admobcounter is not a whole number within 64 bits; it is refused"),
            1);
  RemoteConfig::resetRun();
}
