// Scene and template files: layout as data.
//
// A file is JSON: {"objects": [ ... ]}, a flat list of object entries, parents before children.
// Each entry gives its parent path, its name and only what differs from the defaults, plus its
// components by registered type name with their declared fields (see docs/SCENE_FILES.md):
//
//   {"parent": "Canvas", "name": "Switch", "anchoredPosition": [0, -300],
//    "components": [{"type": "Level1", "fields": {"button": "Canvas/Button", "speed": 2.5}}]}
//
// Paths in a scene file are from the scene roots; in a template they are relative to the
// template's single root ("." is the root itself, "/A/B" reaches out to the scene roots). An entry
// with "template" instantiates that file (relative to the base folder) and applies the entry's own
// values and "overrides" on top. References are resolved once the file's whole tree exists.
//
// Traps:
//  - Building runs inside a scene batch: components get awake/onEnable only after every field of
//    the file is set, and only when the outermost batch closes.
//  - A broken file throws SceneFileError and destroys every object it made, at once.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ef {

class Engine;
class Object;
class Scene;

/// A broken scene or template file. what(): `file: object "Path" field "Type.name": problem`.
class SceneFileError : public std::runtime_error {
 public:
  SceneFileError(std::string file, std::string object, std::string field, std::string problem);
  const std::string& file() const { return file_; }
  /// Path of the object entry as written in the file ("" for file-level problems).
  const std::string& object() const { return object_; }
  /// "Type.field", "Type.list[2]" or a property name such as "position" ("" when none).
  const std::string& field() const { return field_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_, object_, field_, problem_;
};

/// A parsed file. Cheap to copy; parse a template once and instantiate it many times.
class SceneFile {
 public:
  /// Parses JSON text (comments allowed). `name` stands for the file in error messages.
  static SceneFile parse(std::string_view text, std::string name);
  /// Reads and parses a file; its name in messages is `path` as given.
  static SceneFile read(const std::filesystem::path& path);
  /// `root` and its subtree as they stand, written as a template: names, activity, tags, layers,
  /// transforms, rectangles and every registered component with its declared fields. References
  /// into the subtree point into each copy; references out of it keep their target.
  /// Traps: only declared fields are copied (state kept elsewhere is not); components without a
  /// registered type are left out, with a log line; a picture or sound made in code has no path,
  /// so its copy shows the placeholder.
  static SceneFile capture(const Object& root);
  const std::string& name() const;
  /// Number of object entries (template instances count as one).
  size_t entryCount() const;

  struct Data;  // the loader's view of the parsed document
  const Data& data() const { return *data_; }

 private:
  std::shared_ptr<const Data> data_;
};

/// Builds a scene file's objects as new scene roots; returns them in file order.
/// Template paths resolve against `baseDir`. Throws SceneFileError, leaving the scene as it was.
std::vector<Object*> loadScene(Scene& scene, const SceneFile& file, const std::filesystem::path& baseDir);
/// Same from a file; an empty `baseDir` means the file's own folder.
std::vector<Object*> loadSceneFile(Scene& scene, const std::filesystem::path& path,
                                   const std::filesystem::path& baseDir = {});

/// Instantiates a template under `parent` (a new root when null); returns the copy's root.
/// Each copy's internal references point inside that copy. Throws SceneFileError, undone.
Object* instantiate(Scene& scene, const SceneFile& tmpl, Object* parent, const std::filesystem::path& baseDir);
Object* instantiate(Scene& scene, const std::filesystem::path& templatePath, Object* parent,
                    const std::filesystem::path& baseDir);

/// Registers engine scene `name` built from the file at `path` (read at every load, so edits show
/// on the next load), then `after` (code that adds behaviour to the loaded objects). A broken file
/// fails the load through the engine's usual path: logged, scene left empty.
/// `after` runs inside the load's batch, so awake still sees what it adds. Empty `baseDir`: the
/// file's own folder.
void registerSceneFile(Engine& engine, std::string name, std::filesystem::path path,
                       std::function<void(Scene&)> after = {}, std::filesystem::path baseDir = {});

/// Layer names a file may use instead of numbers; index = layer number. Default: {"Default"}.
void setLayerNames(std::vector<std::string> names);
/// Layer number for a name, or -1.
int layerByName(std::string_view name);

}  // namespace ef
