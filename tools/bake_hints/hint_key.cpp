/*
 * Boils the inputs of a level's picture down to one 64-bit key, and stores and reloads the keys of
 * the last bake. levelKey lists the level's own files, follows quoted paths from template to
 * template for files outside the folder, then chains both lists through hashFiles and hashText,
 * each call carrying on from the hash before it. The functions share no state in memory, so the
 * same tree and drawing version give the same key in any run.
 */
#include "tools/bake_hints/hint_key.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace everyfix::bake {

namespace fs = std::filesystem;

namespace {

bool readText(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// The '/' test stops a longer sibling from matching: "levels/Level10/a.svg" starts with
// "levels/Level1" but has '0' where the slash must be.
bool inside(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

uint64_t hashText(const std::string& bytes, uint64_t h) {
  // The bytes are taken unsigned, so one above 127 is not sign-extended into the upper bits of the
  // hash.
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

uint64_t hashFiles(const fs::path& root, const std::vector<std::string>& files, uint64_t h) {
  for (const std::string& f : files) {
    std::string bytes;
    const bool ok = readText(root / f, bytes);
    // The name and the length first: moving bytes from one file to the next changes the hash.
    h = hashText(f + (ok ? "\n" + std::to_string(bytes.size()) + "\n" : "\nabsent\n"), h);
    h = hashText(bytes, h);
  }
  return h;
}

std::vector<std::string> namedFiles(const std::string& text, const fs::path& root) {
  std::set<std::string> found;
  for (size_t i = text.find('"'); i != std::string::npos;) {
    // A backslash skips the character after it, so \" does not end the string. The skip may step
    // past the end of the text, hence the >= below.
    size_t end = i + 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    if (end >= text.size()) break;
    const std::string s = text.substr(i + 1, end - i - 1);
    std::error_code ec;
    if (s.find('/') != std::string::npos && s.find("..") == std::string::npos && s.front() != '/' &&
        fs::is_regular_file(root / s, ec))
      found.insert(s);
    i = text.find('"', end + 1);
  }
  // The set leaves the names sorted and without duplicates.
  return {found.begin(), found.end()};
}

uint64_t levelKey(const fs::path& root, const std::string& folder, uint64_t drawingVersion) {
  std::vector<std::string> own;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file()) own.push_back(fs::relative(it->path(), root).generic_string());
  // Directory iteration has no fixed order, and hashFiles depends on order, so unsorted names
  // could change the key with no edit made.
  std::sort(own.begin(), own.end());

  // Files outside the folder that its templates name, and what those name in turn.
  std::set<std::string> shared, seen;
  std::vector<std::string> templates;
  for (const std::string& f : own)
    if (fs::path(f).extension() == ".json") templates.push_back(f);
  while (!templates.empty()) {
    const std::string t = templates.back();
    templates.pop_back();
    // Each template is read once, so two templates that name each other do not loop for ever.
    if (!seen.insert(t).second) continue;
    std::string text;
    if (!readText(root / t, text)) continue;
    for (const std::string& named : namedFiles(text, root)) {
      // Files of the level's own folder are already in `own`.
      if (inside(named, folder)) continue;
      if (shared.insert(named).second && fs::path(named).extension() == ".json") templates.push_back(named);
    }
  }

  // Named relative to the root, so the key does not change with the checkout's place.
  uint64_t h = hashText(folder + "\n" + std::to_string(drawingVersion) + "\n");
  h = hashFiles(root, own, h);
  return hashFiles(root, {shared.begin(), shared.end()}, hashText("shared\n", h));
}

Manifest readManifest(const fs::path& path) {
  Manifest m;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string name, key, file;
    if (!(s >> name >> key >> file)) continue;
    char* end = nullptr;
    const unsigned long long k = std::strtoull(key.c_str(), &end, 16);
    // Only a key of exactly 16 hex digits counts: "12" parses as a number but is dropped for its
    // length.
    if (key.size() != 16 || *end != '\0') continue;
    m[name] = {k, file};
  }
  return m;
}

bool writeManifest(const fs::path& path, const Manifest& manifest) {
  const fs::path part = path.string() + ".part" + std::to_string(::getpid());
  {
    std::ofstream out(part, std::ios::trunc);
    for (const auto& [name, e] : manifest) {
      char hex[17];
      std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(e.key));
      out << name << ' ' << hex << ' ' << e.file << '\n';
    }
    // The stream is flushed and closed before the rename, so the record never takes its final name
    // half written.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(part, path, ec);
  if (ec) fs::remove(part, ec);
  return !ec;
}

}  // namespace everyfix::bake
