// everyfix_level_probe BUILD_DIR LEVEL_DIR OUT_DIR: shows that a level folder made outside the
// source tree (by tools/new_level) is a whole level, without a second build of the game:
//  1. its sources compile with the game's own flags, warnings as errors, into a shared object,
//     and its unit tests with the tests' flags into another (the flags are the build's own, from
//     compile_commands.json: the first command of the game library and of the game tests);
//  2. loaded into this program, which carries the whole game and the test framework, the level
//     registers itself, and its unit tests run and pass;
//  3. the game, started headless on lists where the level holds the first place, plays both of
//     the level's solutions to their end.
// Exits 0 when all of it holds; otherwise says which step failed.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/game_boot.h"
#include "core/level_catalogue.h"
#include "core/level_registry.h"
#include "engine/app.h"
#include "engine/component.h"

namespace fs = std::filesystem;
using everyfix::LevelCatalogue;
using everyfix::LevelLists;
using everyfix::LevelRegistry;

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "everyfix_level_probe: %s\n", why.c_str());
  return 1;
}

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Compile {
  std::string directory;
  std::string flags;  ///< the compiler and its flags, without the output and the source
};

// The first command of the compile database that builds an object of `target`, cut before its
// "-o OUTPUT -c SOURCE" tail.
std::optional<Compile> compileOf(const fs::path& db, const std::string& target, std::string& error) {
  std::ifstream in(db);
  const auto doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_array()) {
    error = db.string() + ": no compile database";
    return std::nullopt;
  }
  for (const auto& e : doc) {
    if (!e.is_object() || !e.contains("command") || !e["command"].is_string()) continue;
    const std::string cmd = e["command"].get<std::string>();
    if (cmd.find("/" + target + ".dir/") == std::string::npos) continue;
    if (cmd.find(" -x c++-header ") != std::string::npos) continue;  // the precompiled header itself
    const size_t o = cmd.rfind(" -o ");
    if (o == std::string::npos || cmd.find(" -c ", o) == std::string::npos) continue;
    std::string flags = cmd.substr(0, o);
    // A precompiled header made without -fPIC is skipped for the shared object; say nothing of it.
    for (size_t p; (p = flags.find(" -Winvalid-pch")) != std::string::npos;) flags.erase(p, 14);
    return Compile{e.value("directory", std::string(".")), flags};
  }
  error = db.string() + ": no command builds " + target;
  return std::nullopt;
}

bool run(const Compile& c, const std::string& rest) {
  const std::string cmd = "cd " + quoted(c.directory) + " && " + c.flags + " " + rest;
  return std::system(cmd.c_str()) == 0;
}

std::vector<fs::path> sources(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".cpp") out.push_back(e.path());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: everyfix_level_probe BUILD_DIR LEVEL_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path build = fs::absolute(argv[1]);
  const fs::path levelDir = fs::absolute(argv[2]);
  const fs::path out = fs::absolute(argv[3]);
  const std::string name = levelDir.filename().string();
  std::error_code ec;
  fs::remove_all(out, ec);
  fs::create_directories(out, ec);

  // 1. The level's sources as the game builds them, its tests as the tests are built.
  std::string error;
  const auto game = compileOf(build / "compile_commands.json", "everyfix_game", error);
  if (!game) return fail(error);
  const auto tests = compileOf(build / "compile_commands.json", "game_tests", error);
  if (!tests) return fail(error);
  const fs::path so = out / (name + ".so");
  // The level includes its own headers as "levels/<name>/...": from the tree it was made in.
  const std::string tree = " -I" + quoted(levelDir.parent_path().parent_path().string());
  std::string files;
  for (const fs::path& s : sources(levelDir)) files += " " + quoted(s.string());
  if (files.empty()) return fail(levelDir.string() + " holds no source");
  if (!run(*game, tree + " -Werror -fPIC -shared -o " + quoted(so.string()) + files))
    return fail("the level's sources do not compile with the game's flags");
  const fs::path testsSo = out / (name + "_tests.so");
  std::string testFiles;
  if (fs::exists(levelDir / "tests"))
    for (const fs::path& t : sources(levelDir / "tests")) testFiles += " " + quoted(t.string());
  if (testFiles.empty()) return fail(levelDir.string() + "/tests holds no unit test");
  if (!run(*tests, tree + " -Werror -fPIC -shared -o " + quoted(testsSo.string()) + testFiles))
    return fail("the level's unit tests do not compile with the tests' flags");
  std::printf("everyfix_level_probe: %s and its tests compile with the game's flags\n", name.c_str());

  // 2. Loaded beside the game, it registers its component and its folder.
  if (!dlopen(so.c_str(), RTLD_NOW | RTLD_GLOBAL)) return fail(std::string("cannot load the level: ") + dlerror());
  if (!ef::ComponentRegistry::instance().has(name)) return fail("no component " + name + " registered");
  if (!LevelRegistry::instance().find(name)) return fail("no level " + name + " registered");
  // Its folder is not under the asset folder: its files are read where they were made.
  LevelRegistry::instance().add({name, levelDir.string()});
  std::printf("everyfix_level_probe: %s registers itself\n", name.c_str());
  // Its unit tests register with the test framework this program carries when they are loaded.
  if (!dlopen(testsSo.c_str(), RTLD_NOW | RTLD_GLOBAL)) return fail(std::string("cannot load the tests: ") + dlerror());
  int testArgc = 1;
  char* testArgv[] = {argv[0], nullptr};
  ::testing::InitGoogleTest(&testArgc, testArgv);
  if (::testing::UnitTest::GetInstance()->total_test_count() == 0) return fail("the level has no unit test");
  if (RUN_ALL_TESTS() != 0) return fail("the level's unit tests fail");

  // 3. Both solutions, each in a game of its own, on lists where the level holds the first place.
  LevelLists lists;
  lists.main.assign(LevelCatalogue::kMainCount, "TestLevel");
  lists.main[0] = name;
  for (auto& set : lists.bundles) set.assign(5, "TestLevel");
  lists.challenges.assign(3, "TestLevel");
  LevelCatalogue::Scoped scoped(lists);
  for (const char* script : {"solve-simple.play", "solve-scenario.play"}) {
    ef::AppOptions options;
    options.headless = true;
    options.script = (levelDir / script).string();
    options.dataDir = (out / (std::string("data-") + script)).string();
    options.cacheDir = (out / "cache").string();
    everyfix::GameBoot boot(options);
    if (!boot.start()) return fail("the game did not start");
    if (boot.run() != 0) return fail(std::string(script) + " did not pass");
  }
  std::printf("everyfix_level_probe: %s plays both its solutions\n", name.c_str());
  return 0;
}
