#include "engine/audio/library.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/audio/synth.h"
#include "engine/engine.h"

namespace ef {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the synthesiser changes what a recipe sounds like, so old cache files are ignored.
// Not for the file format: a WAV header says whether it holds 16-bit or float samples, and a float
// file of this version rounds to exactly the samples a fresh render makes.
constexpr const char* kSynthVersion = "synth-4";

uint64_t fnv1a(std::string_view a, std::string_view b) {
  uint64_t h = 1469598103934665603ull;
  for (std::string_view s : {a, std::string_view("\0", 1), b})
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Only plain characters reach a cache file name, whatever the recipe calls itself.
std::string safeName(std::string_view n) {
  std::string out;
  for (char c : n.substr(0, 48))
    out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "clip" : out;
}

}  // namespace

ClipLibrary::ClipLibrary(std::string assetRoot) : root_(std::move(assetRoot)) {}

std::string ClipLibrary::resolve(const std::string& path) const {
  fs::path p(path);
  if (p.is_relative() && !root_.empty()) p = fs::path(root_) / p;
  return p.lexically_normal().string();
}

ClipRef ClipLibrary::placeholder(const std::string& name, std::string why) {
  logWarning("Sound: " + why + " (playing silence instead)");
  errors_.push_back(std::move(why));
  ++stats_.placeholders;
  return makeSilentClip(name);
}

ClipRef ClipLibrary::load(const std::string& path) {
  const std::string full = resolve(path);
  if (auto it = clips_.find(full); it != clips_.end()) {
    ++stats_.fromMemory;
    return it->second;
  }
  const std::string stem = fs::path(full).stem().string();
  std::ifstream f(full, std::ios::binary);
  if (!f) return clips_[full] = placeholder(stem, full + ": not found");
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string text = ss.str();

  auto parsed = synth::parseRecipe(text, full);
  if (!parsed.ok) return clips_[full] = placeholder(stem, parsed.error);

  std::string cacheFile;
  if (!cacheDir_.empty()) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(kSynthVersion, text)));
    cacheFile = (fs::path(cacheDir_) / (safeName(parsed.recipe.name) + "-" + hex + ".wav")).string();
    if (auto cached = readWav(cacheFile)) {
      cached->name = parsed.recipe.name;
      cached->loopable = parsed.recipe.loop;
      ++stats_.fromDisk;
      // A float file from an older version sounds the same but takes twice the room: kept again
      // as 16-bit, the size keep() writes.
      std::error_code ec;
      if (fs::file_size(cacheFile, ec) != 44 + 2 * cached->samples.size()) keep(*cached, cacheFile);
      return clips_[full] = std::move(cached);
    }
  }

  auto clip = std::make_shared<AudioClip>(synth::render(parsed.recipe));
  ++stats_.rendered;
  if (!cacheFile.empty()) keep(*clip, cacheFile);
  return clips_[full] = std::move(clip);
}

void ClipLibrary::keep(const AudioClip& clip, const std::string& cacheFile) {
  // Written beside, then renamed: a run killed mid-write never leaves a truncated clip behind,
  // and games sharing the folder (parallel test runs) each write a file of their own.
  std::error_code ec;
  fs::create_directories(cacheDir_, ec);
  const std::string tmp = cacheFile + ".tmp" + std::to_string(::getpid());
  if (!writeWav(clip, tmp)) {
    fs::remove(tmp, ec);
    return;
  }
  fs::rename(tmp, cacheFile, ec);
  if (!ec) return;
  logWarning("Sound: could not keep " + cacheFile + ": " + ec.message());
  fs::remove(tmp, ec);
}

int ClipLibrary::loadFolder(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(resolve(dir), ec))
    if (e.is_regular_file() && e.path().extension() == kExtension) files.push_back(e.path().string());
  if (ec) logWarning("Sound: cannot read folder " + resolve(dir) + ": " + ec.message());
  std::sort(files.begin(), files.end());
  int real = 0;
  for (auto& f : files) real += load(f)->placeholder ? 0 : 1;
  return real;
}

ClipRef ClipLibrary::find(std::string_view name) const {
  for (auto& [path, clip] : clips_)
    if (clip->name == name) return clip;
  return nullptr;
}

ClipRef ClipLibrary::fromText(std::string_view text, std::string_view file) {
  auto parsed = synth::parseRecipe(text, file);
  if (!parsed.ok) return placeholder(fs::path(std::string(file)).stem().string(), parsed.error);
  ++stats_.rendered;
  return std::make_shared<AudioClip>(synth::render(parsed.recipe));
}

}  // namespace ef
