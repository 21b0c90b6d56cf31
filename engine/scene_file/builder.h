// The loader's inside: the parsed document, and one build (a load or an instantiation) that
// creates objects file by file, sets their values, resolves references and undoes itself on error.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/scene_file.h"
#include "engine/scene_file/field_io.h"

namespace ef {

struct SceneFile::Data {
  std::string name;
  sf::json doc;  // {"objects": [...]}, checked to that shape when parsed
};

namespace sf {

class Build {
 public:
  Build(Scene& scene, std::filesystem::path baseDir) : scene_(scene), baseDir_(std::move(baseDir)) {}

  /// Builds `file` under `parent`. As a template the file has one root, returned alone; as a scene
  /// every parentless entry becomes a root under `parent`. On error, everything this call made is
  /// destroyed before SceneFileError leaves.
  std::vector<Object*> buildFile(const SceneFile& file, Object* parent, bool asTemplate);

 private:
  struct FileBuild;
  void buildEntry(FileBuild& fb, const json& entry, size_t index);
  void applyProperties(FileBuild& fb, Object& o, const json& entry, const std::string& path, bool instance);
  void applyComponents(FileBuild& fb, Object& o, const json& list, const std::string& path, bool instance);
  void resolvePending(FileBuild& fb);
  Object* buildTemplate(FileBuild& fb, const json& entry, const std::string& path, Object* parent);

  Scene& scene_;
  std::filesystem::path baseDir_;
  std::vector<std::string> stack_;             // templates being built, to refuse cycles
  std::map<std::string, SceneFile> templates_;  // read once per build
};

}  // namespace sf
}  // namespace ef
