/*
 * Reads scene files and turns them into objects in a scene. Text goes through SceneFile::parse,
 * which checks only the outer shape; loadScene and instantiate then open a batch on the scene and
 * let sf::Build create the objects. Failures are reported as SceneFileError with the file's name,
 * plus the object and field where known. The table of layer names at the end is shared by the
 * whole process.
 */
#include "engine/scene_file.h"

#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_file/builder.h"

namespace ef {

namespace {

std::string formatError(const std::string& file, const std::string& object, const std::string& field,
                        const std::string& problem) {
  // With an object and a field this gives: a.json: object "Door" field "hp": problem. With
  // neither, the problem follows the file name directly.
  std::string s = file + ":";
  if (!object.empty()) s += " object \"" + object + "\"";
  if (!field.empty()) s += " field \"" + field + "\"";
  return s + (object.empty() && field.empty() ? " " : ": ") + problem;
}

/// Opens a scene batch for the lifetime of the guard, so components wake only once fields are set.
struct BatchGuard {
  Scene& scene;
  explicit BatchGuard(Scene& s) : scene(s) { scene.beginBatch(); }
  // The destructor also runs when building throws, so each beginBatch gets its endBatch.
  ~BatchGuard() { scene.endBatch(); }
};

// A position in the table is the layer's number. The table is created on first use, so it can be
// called for while other static objects are still being set up.
std::vector<std::string>& layerTable() {
  static std::vector<std::string> names{"Default"};
  return names;
}

std::filesystem::path folderOf(const std::filesystem::path& file, const std::filesystem::path& baseDir) {
  return baseDir.empty() ? file.parent_path() : baseDir;
}

}  // namespace

SceneFileError::SceneFileError(std::string file, std::string object, std::string field, std::string problem)
    : std::runtime_error(formatError(file, object, field, problem)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

SceneFile SceneFile::parse(std::string_view text, std::string name) {
  auto data = std::make_shared<Data>();
  data->name = std::move(name);
  try {
    data->doc = sf::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const sf::json::exception& e) {
    // A parse error, or a number too big for a double ("1e309"). Drop the library's
    // "[json.exception.parse_error.101] " prefix; keep line and column.
    std::string msg = e.what();
    // Only the text up to the first "] " is cut, so brackets later in the message stay.
    if (auto close = msg.find("] "); close != std::string::npos) msg.erase(0, close + 2);
    throw SceneFileError(data->name, "", "", "bad JSON: " + msg);
  }
  if (!data->doc.is_object()) throw SceneFileError(data->name, "", "", "expected {\"objects\": [...]}");
  // Any other top-level key is an error, so a misspelt "objects" is named in the message instead
  // of being passed over.
  for (auto it = data->doc.begin(); it != data->doc.end(); ++it)
    if (it.key() != "objects") throw SceneFileError(data->name, "", it.key(), "unknown top-level key");
  auto objects = data->doc.find("objects");
  if (objects == data->doc.end() || !objects->is_array())
    throw SceneFileError(data->name, "", "objects", "expected a list of object entries");
  SceneFile f;
  f.data_ = std::move(data);
  return f;
}

SceneFile SceneFile::read(const std::filesystem::path& path) {
  // Binary mode keeps the platform from translating line endings, so parse gets the bytes as
  // stored.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneFileError(path.string(), "", "", "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path.string());
}

const std::string& SceneFile::name() const { return data_->name; }
// parse has already made sure that "objects" exists and is a list, so the look-up needs no check.
size_t SceneFile::entryCount() const { return data_->doc["objects"].size(); }

// Whatever else building a file throws (a library's own error, a component that gives up in a way
// of its own) is still this file's fault: the caller gets a SceneFileError naming it, and the
// objects made so far are gone already.
template <class Fn>
auto namingTheFile(const SceneFile& file, Fn&& build) {
  // A SceneFileError may already name the object and field, so it passes unchanged. Its handler
  // must come first: the class derives from std::exception, and the second handler would otherwise
  // replace those details with a bare file name.
  try {
    return build();
  } catch (const SceneFileError&) {
    throw;
  } catch (const std::exception& e) {
    throw SceneFileError(file.name(), "", "", e.what());
  }
}

std::vector<Object*> loadScene(Scene& scene, const SceneFile& file, const std::filesystem::path& baseDir) {
  // The order of these two matters: locals are destroyed in reverse, so build is gone before batch
  // ends the scene's batch.
  BatchGuard batch(scene);
  sf::Build build(scene, baseDir);
  return namingTheFile(file, [&] { return build.buildFile(file, nullptr, false); });
}

std::vector<Object*> loadSceneFile(Scene& scene, const std::filesystem::path& path,
                                   const std::filesystem::path& baseDir) {
  // An empty baseDir becomes the folder of the file itself.
  return loadScene(scene, SceneFile::read(path), folderOf(path, baseDir));
}

Object* instantiate(Scene& scene, const SceneFile& tmpl, Object* parent, const std::filesystem::path& baseDir) {
  BatchGuard batch(scene);
  sf::Build build(scene, baseDir);
  return namingTheFile(tmpl, [&] { return build.buildFile(tmpl, parent, true).front(); });
}

Object* instantiate(Scene& scene, const std::filesystem::path& templatePath, Object* parent,
                    const std::filesystem::path& baseDir) {
  // A relative template path starts at baseDir. Unlike in loadSceneFile, baseDir is then passed on
  // as given, even when empty.
  std::filesystem::path full = templatePath.is_absolute() ? templatePath : baseDir / templatePath;
  return instantiate(scene, SceneFile::read(full), parent, baseDir);
}

void registerSceneFile(Engine& engine, std::string name, std::filesystem::path path,
                       std::function<void(Scene&)> after, std::filesystem::path baseDir) {
  // This must happen before the lambda copies baseDir. The file is read each time the registered
  // function runs, so a missing or broken file shows up then and not at registration.
  baseDir = folderOf(path, baseDir);
  engine.registerScene(std::move(name), [path, baseDir, after](Scene& scene) {
    loadSceneFile(scene, path, baseDir);
    if (after) after(scene);
  });
}

// Replaces the whole table, including the initial "Default", so the new list must name layer 0
// itself if it is to have a name.
void setLayerNames(std::vector<std::string> names) { layerTable() = std::move(names); }

// Only the first 32 entries are searched, and empty ones are skipped, so an empty name gives -1.
// If a name occurs twice, the lower number is returned.
int layerByName(std::string_view name) {
  const auto& t = layerTable();
  for (size_t i = 0; i < t.size() && i < 32; ++i)
    if (!t[i].empty() && t[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace ef
