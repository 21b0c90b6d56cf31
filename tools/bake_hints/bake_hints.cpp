// everyfix_bake_hints OUT [CODE_FILE...]: draws the hint picture of every level into OUT, which
// the game reads before its own cache. Run by the build, so no player waits for a hint picture
// to be drawn the first time a level opens.
// everyfix_bake_hints --thumbs OUT [CODE_FILE...]: the same for the level selections' card
// pictures (the first frame at card size), into OUT/thumbs.
//
// Only the pictures whose inputs changed are drawn (see hint_key.h for what a picture is taken
// to depend on). CODE_FILEs, relative to the asset folder (the source tree in a build), are the
// drawing code: an edit to any of them draws every picture again. OUT/.manifest records the key
// each picture was drawn from; pictures of levels since removed are deleted.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/hint_picture.h"
#include "core/level_registry.h"
#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "engine/art/svg.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "tools/bake_hints/hint_key.h"

namespace fs = std::filesystem;
namespace bake = everyfix::bake;

namespace {

// Bump when a change outside the level folders and the drawing code alters what first frames
// look like (the flow's fitting of the level, a component's default look), so every picture is
// drawn again.
constexpr const char* kBakeVersion = "hint-bake-1";

void removePictures(const fs::path& out, const std::string& level) {
  std::error_code ec;
  const std::string prefix = level + "-";  // "Level1-" never matches "Level10-…"
  for (const auto& e : fs::directory_iterator(out, ec)) {
    const std::string n = e.path().filename().string();
    if (n.compare(0, prefix.size(), prefix) == 0 && e.path().extension() == ".png") fs::remove(e.path(), ec);
  }
}

// Component types a template's objects carry ("components": [{"type": ...}]).
void componentTypes(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    auto c = j.find("components");
    if (c != j.end() && c->is_array())
      for (const auto& comp : *c)
        if (comp.is_object() && comp.contains("type") && comp["type"].is_string()) out.insert(comp["type"].get<std::string>());
    for (const auto& [k, v] : j.items()) componentTypes(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) componentTypes(v, out);
  }
}

// Every level folder must hold a registered level of its own name, and every component its
// templates name must be registered. A registration line left out (or a file left out of the
// build) shows here, by name, instead of as a level that loads without its behaviour.
int checkRegistrations(const fs::path& assets) {
  int faults = 0, folders = 0;
  std::error_code ec;
  for (const auto& dir : fs::directory_iterator(assets / "levels", ec)) {
    if (!fs::is_regular_file(dir.path() / "level.json", ec)) continue;
    ++folders;
    const std::string name = dir.path().filename().string();
    if (!everyfix::LevelRegistry::instance().find(name)) {
      std::fprintf(stderr, "everyfix_bake_hints: levels/%s: no level class %s is registered (EF_REGISTER_LEVEL(%s);)\n",
                   name.c_str(), name.c_str(), name.c_str());
      ++faults;
    }
    for (auto it = fs::recursive_directory_iterator(dir.path(), ec); !ec && it != fs::end(it); it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      std::set<std::string> types;
      try {
        std::ifstream in(it->path());
        componentTypes(nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true), types);
      } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "everyfix_bake_hints: %s: %s\n", it->path().c_str(), e.what());
        ++faults;
      }
      for (const std::string& t : types)
        if (!ef::ComponentRegistry::instance().has(t)) {
          std::fprintf(stderr, "everyfix_bake_hints: %s names component %s, which is not registered\n",
                       fs::relative(it->path(), assets).c_str(), t.c_str());
          ++faults;
        }
    }
  }
  std::printf("everyfix_bake_hints: %d level folders checked, %d faults\n", folders, faults);
  return faults;
}

// What one bake draws: hint pictures into the baked folder, or card pictures into its "thumbs".
struct Kind {
  const char* what;     // in the summary line
  std::string version;  // hashed with the drawing code
  std::string sub;      // folder under OUT
  std::string (*pathFor)(const everyfix::LevelInfo&);
};

int bakeKind(const Kind& kind, const fs::path& root, const std::vector<std::string>& code) {
  const fs::path assets(EVERYFIX_ASSET_DIR);
  const fs::path out = kind.sub.empty() ? root : root / kind.sub;
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec || !fs::is_directory(out)) {
    std::fprintf(stderr, "everyfix_bake_hints: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  ef::Engine::setLogSink([](const std::string& line) { std::fprintf(stderr, "everyfix_bake_hints: %s\n", line.c_str()); });

  // The drawing code, the rasteriser and the font: a change to any of them may change every picture.
  const uint64_t drawing = bake::hashFiles(
      assets, code, bake::hashText(kind.version + "\n" + ef::art::rendererVersion() + "\n" + EVERYFIX_FONT));

  const fs::path manifestPath = out / ".manifest";
  const bake::Manifest before = bake::readManifest(manifestPath);
  bake::Manifest after;
  std::vector<const everyfix::LevelInfo*> toDraw;
  for (const std::string& name : everyfix::LevelRegistry::instance().names()) {
    const everyfix::LevelInfo* info = everyfix::LevelRegistry::instance().find(name);
    if (!info || !fs::exists(assets / info->templatePath())) continue;
    const uint64_t key = bake::levelKey(assets, info->folder, drawing);
    auto it = before.find(name);
    if (it != before.end() && it->second.key == key && fs::is_regular_file(out / it->second.file, ec)) {
      after[name] = it->second;
      continue;
    }
    after[name] = {key, ""};
    toDraw.push_back(info);
  }

  int drawn = 0, failed = 0;
  if (!toDraw.empty()) {
    // A headless shell installs the picture loaders the levels' templates draw with.
    ef::AppOptions options;
    options.headless = true;
    options.dataDir = (out / ".scratch").string();
    ef::App app(options);
    if (!app.init()) {
      std::fprintf(stderr, "everyfix_bake_hints: the headless platform did not start\n");
      return 1;
    }
    everyfix::HintPictures::setBakedDir("");  // draw them, whatever an older folder holds
    everyfix::HintPictures::setCacheDir(root.string());  // the pictures' own folder is `sub` of it
    for (const everyfix::LevelInfo* info : toDraw) {
      removePictures(out, info->name);  // same name, older inputs (the name hashes only some)
      const std::string path = kind.pathFor(*info);
      if (path.empty()) {
        std::fprintf(stderr, "everyfix_bake_hints: no %s for %s\n", kind.what, info->name.c_str());
        after.erase(info->name);
        ++failed;
      } else {
        after[info->name].file = fs::path(path).filename().string();
        ++drawn;
      }
    }
  }

  fs::remove_all(out / ".scratch", ec);
  // Whatever no level's picture is: pictures of removed levels, half writes.
  std::set<std::string> keep{manifestPath.filename().string()};
  if (kind.sub.empty()) keep.insert(everyfix::HintPictures::kThumbFolder);  // the card pictures' own bake keeps that
  for (const auto& [name, e] : after) keep.insert(e.file);
  int removed = 0;
  for (const auto& e : fs::directory_iterator(out, ec))
    if (!keep.count(e.path().filename().string()) && fs::remove_all(e.path(), ec) > 0) ++removed;
  if (!bake::writeManifest(manifestPath, after))
    std::fprintf(stderr, "everyfix_bake_hints: cannot write %s\n", manifestPath.c_str());
  ef::Engine::setLogSink(nullptr);
  std::printf("everyfix_bake_hints: %d %s drawn, %zu kept, %d old files removed in %s\n", drawn, kind.what,
              after.size() - drawn, removed, out.c_str());
  // A level without a picture plays on (the hint shows none); only a bake that drew nothing fails.
  return drawn == 0 && failed > 0 && after.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  const bool thumbs = first == "--thumbs";
  if (argc < 2 || (thumbs && argc < 3)) {
    std::fprintf(stderr,
                 "usage: everyfix_bake_hints [--thumbs] OUT [CODE_FILE...] | everyfix_bake_hints --check\n");
    return 2;
  }
  if (first == "--check") return checkRegistrations(fs::path(EVERYFIX_ASSET_DIR)) == 0 ? 0 : 1;
  const int outArg = thumbs ? 2 : 1;
  const std::vector<std::string> code(argv + outArg + 1, argv + argc);
  if (!thumbs) return bakeKind({"hint pictures", kBakeVersion, "", &everyfix::HintPictures::pathFor}, argv[outArg], code);
  // The cards' size is read from the selection scenes: a card resized draws every picture again.
  const everyfix::HintPictures::CardSize size = everyfix::HintPictures::cardSize();
  const std::string version = std::string(kBakeVersion) + " cards " + std::to_string(size.width) + "x" + std::to_string(size.height);
  return bakeKind({"card pictures", version, everyfix::HintPictures::kThumbFolder, &everyfix::HintPictures::thumbnailPathFor}, argv[outArg], code);
}
