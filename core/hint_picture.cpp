#include "core/hint_picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "core/game_manager.h"
#include "core/level_registry.h"
#include "engine/asset_path.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene_file.h"
#include "engine/store.h"
#include "engine/tween.h"

namespace everyfix::HintPictures {

namespace fs = std::filesystem;

namespace {

// assets/scenes/levels_flow.json: "LevelCanvas", where the gameplay scene puts every level.
constexpr int kLevelCanvasOrder = -10;

bool g_capturing = false;
std::string g_cacheDir;
std::optional<std::string> g_bakedDir;  // unset: the data location's (ef::bakedHintsRoot); empty: none

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Everything before a '#' that starts a word outside quotes, as the script driver reads it: a
// '#' inside a word is a sibling index ("Fly#2"), not a comment.
std::string stripComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    const bool wordStart = i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]));
    if (line[i] == '#' && !quoted && wordStart) return line.substr(0, i);
  }
  return line;
}

bool parsePoint(const std::string& t, ef::Vec2& out) {
  float x = 0, y = 0;
  char comma = 0;
  std::istringstream s(t);
  if (!(s >> x >> comma >> y) || comma != ',') return false;
  out = {x, y};
  return true;
}

// Where a player would touch `o`, as an image point of the reference screen.
std::optional<ef::Vec2> touchImagePoint(ef::Scene& scene, const std::string& target) {
  ef::Vec2 p;
  if (parsePoint(target, p)) return p;
  ef::Object* o = scene.find(target);
  if (!o) return std::nullopt;
  ef::Vec2 world = o->position();
  bool found = false;
  for (auto* c : o->getComponents<ef::Collider>())
    if (c->isActiveAndEnabled()) {
      world = c->bounds().center();
      found = true;
      break;
    }
  if (!found && o->isRect()) {
    ef::Vec2 c[4];
    o->worldCorners(c);
    world = (c[0] + c[2]) * 0.5f;
  }
  ef::Camera* cam = ef::Camera::main();
  ef::Vec2 screen = cam ? cam->worldToScreen(world)
                        : ef::Vec2{world.x * ef::kPixelsPerUnit + ef::kRefWidth * 0.5f,
                                   world.y * ef::kPixelsPerUnit + ef::kRefHeight * 0.5f};
  return ef::screenToImage(screen);
}

ef::PixelImage shrink(const ef::PixelImage& in, int k) {
  ef::PixelImage out;
  out.width = in.width / k;
  out.height = in.height / k;
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) {
          const uint8_t* p = in.at(x * k + dx, y * k + dy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      uint8_t* q = out.at(x, y);
      for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>(sum[c] / (k * k));
    }
  return out;
}

// --- drawing: round brushes stamped along lines, straight alpha over an opaque frame ----------

struct Brush {
  ef::Color color;
  float radius;
};

void disc(ef::PixelImage& img, ef::Vec2 c, const Brush& b) {
  const int x0 = std::max(0, static_cast<int>(std::floor(c.x - b.radius - 1)));
  const int x1 = std::min(img.width - 1, static_cast<int>(std::ceil(c.x + b.radius + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(c.y - b.radius - 1)));
  const int y1 = std::min(img.height - 1, static_cast<int>(std::ceil(c.y + b.radius + 1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
      float a = std::clamp(b.radius + 0.5f - d, 0.0f, 1.0f) * b.color.a;  // soft edge one pixel wide
      if (a <= 0) continue;
      uint8_t* p = img.at(x, y);
      const float src[3] = {b.color.r * 255, b.color.g * 255, b.color.b * 255};
      for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(p[ch] + (src[ch] - p[ch]) * a + 0.5f);
      p[3] = 255;
    }
}

void line(ef::PixelImage& img, ef::Vec2 a, ef::Vec2 b, const Brush& br) {
  const float len = (b - a).length();
  const int steps = std::max(1, static_cast<int>(len * 2));
  for (int i = 0; i <= steps; ++i) disc(img, ef::Vec2::lerp(a, b, static_cast<float>(i) / steps), br);
}

void ring(ef::PixelImage& img, ef::Vec2 c, float r, const Brush& br) {
  const int steps = std::max(24, static_cast<int>(r * 8));
  for (int i = 0; i < steps; ++i) {
    float t = 6.2831853f * i / steps;
    disc(img, {c.x + r * std::cos(t), c.y + r * std::sin(t)}, br);
  }
}

void arrow(ef::PixelImage& img, ef::Vec2 a, ef::Vec2 b, const Brush& br) {
  line(img, a, b, br);
  ef::Vec2 d = b - a;
  const float len = d.length();
  if (len < 1e-3f) return;
  d = d * (1.0f / len);
  const float head = std::min(18.0f, len * 0.5f);
  for (float turn : {0.5f, -0.5f}) {  // about ±29° back from the tip
    ef::Vec2 back{-(d.x * std::cos(turn) - d.y * std::sin(turn)), -(d.x * std::sin(turn) + d.y * std::cos(turn))};
    line(img, b, b + back * head, br);
  }
}

}  // namespace

std::vector<HintMove> parseMoves(const std::string& text) {
  std::vector<HintMove> moves;
  std::istringstream in(text);
  std::string raw, pressed, moved;
  bool holding = false;
  while (std::getline(in, raw)) {
    std::vector<std::string> w = ef::splitScriptLine(stripComment(raw));
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    if (cmd == "tap" && w.size() >= 2) {
      moves.push_back({HintMove::Kind::Tap, w[1], {}});
    } else if ((cmd == "drag" || cmd == "swipe") && w.size() >= 4 && w[2] == "to") {
      moves.push_back({HintMove::Kind::Drag, w[1], w[3]});
    } else if (cmd == "press" && w.size() >= 2) {
      pressed = w[1];
      moved.clear();
      holding = true;
    } else if (cmd == "move" && w.size() >= 2 && holding) {
      moved = w[1];
    } else if (cmd == "release" && holding) {
      holding = false;
      if (moved.empty())
        moves.push_back({HintMove::Kind::Hold, pressed, {}});
      else
        moves.push_back({HintMove::Kind::Drag, pressed, moved});
    }
  }
  return moves;
}

void drawMoves(ef::PixelImage& img, const std::vector<HintMove>& moves, const std::vector<std::vector<ef::Vec2>>& ends) {
  // A dark edge under a bright stroke reads on light and dark levels alike.
  const Brush edge{ef::Color{0.16f, 0.10f, 0.14f, 0.85f}, 6.0f};
  const Brush stroke{ef::Color::hex(0xffb703), 3.5f};
  const float k = static_cast<float>(kShrink);
  for (size_t i = 0; i < moves.size() && i < ends.size(); ++i) {
    const auto& e = ends[i];
    if (e.empty()) continue;
    ef::Vec2 a = e[0] * (1.0f / k);
    if (moves[i].kind == HintMove::Kind::Drag && e.size() >= 2) {
      ef::Vec2 b = e[1] * (1.0f / k);
      for (const Brush* br : {&edge, &stroke}) {
        ring(img, a, 10, *br);
        arrow(img, a, b, *br);
      }
    } else {
      const float r = moves[i].kind == HintMove::Kind::Hold ? 44.0f : 34.0f;
      for (const Brush* br : {&edge, &stroke}) ring(img, a, r, *br);
    }
  }
}

namespace {

// The level's first frame at the reference size, and the image points of `moves`' ends in it.
// Empty when the level cannot be built.
ef::PixelImage captureFirstFrame(const LevelInfo& info, const std::vector<HintMove>& moves,
                                 std::vector<std::vector<ef::Vec2>>& ends) {
  const fs::path assets = ef::assetRoot();
  ef::PlatformConfig pc;
  pc.headless = true;
  pc.audio = false;
  std::unique_ptr<ef::Platform> platform = ef::createPlatform(pc);
  if (!platform) return {};

  // A scratch store and the simple arrangement: the picture shows the level as a fresh player
  // meets it in the main sequence, and nothing the level writes reaches the player's values.
  std::unique_ptr<ef::PrefStore> scratch = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped(*scratch);
  GameManager& gm = GameManager::Instance();
  const GameManager saved = gm;
  gm.isSimpleLevelSelection = true;
  gm.isBundleLevelMode = false;
  g_capturing = true;

  ef::PixelImage frame;
  {
    ef::Engine engine;
    engine.addSystem(std::make_unique<ef::PhysicsSystem>());
    engine.addSystem(std::make_unique<ef::TweenSystem>());
    engine.addSystem(std::make_unique<ef::AnimatorSystem>());
    engine.addSystem(std::make_unique<ef::ParticleSimulation>());
    ef::AudioSettings audio;  // silent, but clips named in the template must still load
    audio.output = ef::AudioOutput::None;
    audio.assetRoot = ef::assetRoot().string();
    engine.addSystem(std::make_unique<ef::AudioSystem>(audio));
    auto* render = engine.addSystem(std::make_unique<ef::RenderSystem>(engine, platform.get()));
    ef::Scene& s = engine.scene();
    s.setName("HintCapture");
    ef::Object* cam = s.create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<ef::Camera>()->backgroundColor = ef::Color::hex(0xf6e7cf);
    ef::Object* canvas = s.createRect("Canvas", nullptr, {static_cast<float>(ef::kRefWidth), static_cast<float>(ef::kRefHeight)});
    // The same sorting order as the gameplay scene's level canvas, so sprites a level sorts
    // between that canvas and 0 stand in front of its interface pictures here as they do in play.
    canvas->addComponent<ef::Canvas>()->sortingOrder = kLevelCanvasOrder;
    ef::Object* root = nullptr;
    try {
      root = ef::instantiate(s, assets / info.templatePath(), canvas, assets);
    } catch (const ef::SceneFileError& e) {
      ef::logWarning(std::string("Hint picture: ") + e.what());
    }
    if (root) {
      root->makeRect();
      root->setAnchors({0, 0}, {1, 1});
      root->setSizeDelta({0, 0});
      root->setAnchoredPosition({0, 0});
      engine.frame(1.0 / 60.0);
      if (render->captureFrame(frame))
        for (const HintMove& m : moves) {
          std::vector<ef::Vec2> e;
          for (const std::string* t : {&m.from, &m.to})
            if (!t->empty())
              if (auto p = touchImagePoint(s, *t)) e.push_back(*p);
          ends.push_back(std::move(e));
        }
    }
  }
  g_capturing = false;
  gm = saved;
  return frame;
}

}  // namespace

ef::PixelImage build(const LevelInfo& info) {
  const std::vector<HintMove> moves = parseMoves(readText(ef::assetRoot() / info.solveSimplePath()));
  std::vector<std::vector<ef::Vec2>> ends;
  const ef::PixelImage frame = captureFirstFrame(info, moves, ends);
  if (frame.empty()) return {};
  ef::PixelImage small = shrink(frame, kShrink);
  drawMoves(small, moves, ends);
  return small;
}

namespace {
// The picture `name` in the baked folder's `sub` folder, else in the cache's, else drawn now and
// cached there; "" when it cannot be drawn.
std::string bakedOrCached(const std::string& name, const std::string& sub, const std::function<ef::PixelImage()>& draw);

uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}
}  // namespace

std::string pathFor(const LevelInfo& info) {
  const fs::path assets = ef::assetRoot();
  uint64_t h = fnv1a("hint-picture-2");  // bump when the drawing changes
  h = fnv1a(readText(assets / info.templatePath()), h);
  h = fnv1a(readText(assets / info.solveSimplePath()), h);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return bakedOrCached(info.name + "-" + hex + ".png", "", [&] { return build(info); });
}

namespace {

std::string bakedOrCached(const std::string& name, const std::string& sub, const std::function<ef::PixelImage()>& draw) {
  std::error_code ec;
  const std::string baked = g_bakedDir ? *g_bakedDir : ef::bakedHintsRoot().string();
  if (!baked.empty()) {
    const fs::path b = fs::path(baked) / sub / name;
    if (fs::exists(b, ec)) return b.string();
  }
  const fs::path file = fs::path(cacheDir()) / sub / name;
  if (fs::exists(file, ec)) return file.string();
  ef::PixelImage img = draw();
  if (img.empty()) return {};
  fs::create_directories(file.parent_path(), ec);
  // Written beside and renamed: another game (or test) sharing the folder never reads half a file.
  const fs::path part = file.string() + ".part" + std::to_string(::getpid());
  if (!ef::savePng(img, part.string())) return {};
  fs::rename(part, file, ec);
  if (ec) {
    fs::remove(part, ec);
    return {};
  }
  return file.string();
}

}  // namespace

void setCacheDir(std::string dir) { g_cacheDir = std::move(dir); }

void setBakedDir(std::string dir) { g_bakedDir = std::move(dir); }

std::string cacheDir() {
  if (!g_cacheDir.empty()) return g_cacheDir;
  const std::string& store = ef::PrefStore::current().path();
  if (!store.empty()) return (fs::path(store).parent_path() / "cache" / "hints").string();
  return (fs::temp_directory_path() / "everyfix-hints").string();
}

// --- card pictures -------------------------------------------------------------------------------

namespace {

// A chapter card's picture place is 150×200: the frame fills its height.
constexpr CardSize kFallbackCardSize{113, 200};

// Every source pixel that a target pixel covers, averaged (the target is far smaller, so a
// nearest pick would shimmer on thin lines).
ef::PixelImage scaleDown(const ef::PixelImage& in, CardSize size) {
  ef::PixelImage out;
  out.width = size.width;
  out.height = size.height;
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y) {
    // Clamped: a card larger than the frame (never in this game) repeats pixels instead of reading past it.
    const int y0 = std::min(in.height - 1, static_cast<int>(static_cast<int64_t>(y) * in.height / out.height));
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * in.height / out.height));
    for (int x = 0; x < out.width; ++x) {
      const int x0 = std::min(in.width - 1, static_cast<int>(static_cast<int64_t>(x) * in.width / out.width));
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * in.width / out.width));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1 && sy < in.height; ++sy)
        for (int sx = x0; sx < x1 && sx < in.width; ++sx) {
          const uint8_t* p = in.at(sx, sy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const uint64_t n = static_cast<uint64_t>(std::min(y1, in.height) - y0) * (std::min(x1, in.width) - x0);
      uint8_t* q = out.at(x, y);
      for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>(n ? (sum[c] + n / 2) / n : 0);
    }
  }
  return out;
}

// Objects of a scene file by their path ("parent/name"), as the scene's fields name them.
std::map<std::string, const nlohmann::json*> objectsByPath(const nlohmann::json& scene) {
  std::map<std::string, const nlohmann::json*> out;
  auto objects = scene.find("objects");
  if (objects == scene.end() || !objects->is_array()) return out;
  for (const auto& o : *objects) {
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
    std::string path = o["name"].get<std::string>();
    if (o.contains("parent") && o["parent"].is_string() && !o["parent"].get<std::string>().empty())
      path = o["parent"].get<std::string>() + "/" + path;
    out[path] = &o;
  }
  return out;
}

}  // namespace

CardSize cardSizeFrom(const fs::path& sceneFolder) {
  // The scale that fits the reference frame into a box, kept largest over every box.
  float scale = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(sceneFolder, ec)) {
    if (e.path().extension() != ".json") continue;
    nlohmann::json scene;
    try {
      std::ifstream in(e.path());
      scene = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception&) {
      continue;  // the scene loader names a broken scene; here it just names no card
    }
    const auto byPath = objectsByPath(scene);
    for (const auto& [path, o] : byPath) {
      auto comps = o->find("components");
      if (comps == o->end() || !comps->is_array()) continue;
      for (const auto& c : *comps) {
        if (!c.is_object() || !c.contains("type") || !c.contains("fields") || !c["fields"].is_object()) continue;
        const std::string type = c["type"].is_string() ? c["type"].get<std::string>() : "";
        const char* field = type == "LevelPicture" ? "image" : type == "Chapter" ? "curLevelImg" : nullptr;
        if (!field || !c["fields"].contains(field) || !c["fields"][field].is_string()) continue;
        auto place = byPath.find(c["fields"][field].get<std::string>());
        if (place == byPath.end() || !place->second->contains("sizeDelta")) continue;
        const auto& size = (*place->second)["sizeDelta"];
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) continue;
        const float w = size[0].get<float>(), h = size[1].get<float>();
        scale = std::max(scale, std::min(w / ef::kRefWidth, h / ef::kRefHeight));
      }
    }
  }
  if (scale <= 0) return {};
  // A hair under the exact product first: 1080 × (135/1920) is 75.9375, not 76.0001.
  return {static_cast<int>(std::ceil(ef::kRefWidth * scale - 1e-3f)), static_cast<int>(std::ceil(ef::kRefHeight * scale - 1e-3f))};
}

CardSize cardSize() {
  static const CardSize size = [] {
    CardSize s = cardSizeFrom(ef::assetRoot() / "assets" / "scenes");
    if (s.width <= 0 || s.height <= 0) {
      ef::logLine("Card pictures: no selection scene names a picture place; drawing them " +
                  std::to_string(kFallbackCardSize.width) + "x" + std::to_string(kFallbackCardSize.height));
      s = kFallbackCardSize;
    }
    return s;
  }();
  return size;
}

ef::PixelImage buildThumbnail(const LevelInfo& info, CardSize size) {
  if (size.width <= 0 || size.height <= 0) return {};
  std::vector<std::vector<ef::Vec2>> ends;
  const ef::PixelImage frame = captureFirstFrame(info, {}, ends);
  if (frame.empty()) return {};
  return scaleDown(frame, size);
}

std::string thumbnailName(const fs::path& assets, const LevelInfo& info, CardSize size) {
  uint64_t h = fnv1a("card-picture-1");  // bump when the drawing changes
  h = fnv1a(std::to_string(size.width) + "x" + std::to_string(size.height) + "\n", h);
  h = fnv1a(readText(assets / info.templatePath()), h);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return info.name + "-" + hex + ".png";
}

std::string thumbnailPathFor(const LevelInfo& info) {
  const CardSize size = cardSize();
  return bakedOrCached(thumbnailName(ef::assetRoot(), info, size), kThumbFolder, [&] { return buildThumbnail(info, size); });
}

bool capturing() { return g_capturing; }

}  // namespace everyfix::HintPictures
