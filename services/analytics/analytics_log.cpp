/*
 * Keeps reports in memory and, when a folder is set, also appends each one as a JSON line to the
 * file of its service. A report finds its file by service, has its line written first and is then
 * moved into the bounded recorder, so a failed write still leaves it in memory. The file writer
 * tracks its own size and rotates before a line that would pass the limit. Callers reach the log
 * through one process-wide pointer, with a memory-only log standing in while nothing is installed.
 */
#include "services/analytics/analytics_log.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/engine.h"

namespace everyfix {

namespace fs = std::filesystem;

const char* serviceName(AnalyticsService s) {
  switch (s) {
    case AnalyticsService::Events: return "events";
    case AnalyticsService::Custom: return "custom";
    case AnalyticsService::Named: return "named";
    case AnalyticsService::Attribution: return "attribution";
  }
  return "events";
}

namespace {
// Indexed by the numeric value of EventKind, so the order must match the enum: Revenue is 5 and
// gives "revenue". parseKind accepts these same words, so a new kind needs its word at the same
// position.
constexpr const char* kKindNames[] = {"design",   "progression", "ad",      "gamedata",  "named",
                                      "revenue",  "property",    "consent", "impression"};
constexpr int kKindCount = sizeof(kKindNames) / sizeof(kKindNames[0]);

std::string utcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // The format gives 20 characters for a four-digit year, plus the terminator, so 32 bytes are
  // enough.
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}
}  // namespace

const char* kindName(EventKind k) {
  int i = static_cast<int>(k);
  // A value outside the enum falls back to "design" instead of reading past the table.
  return i >= 0 && i < kKindCount ? kKindNames[i] : "design";
}

// The match is exact and case-sensitive. `out` is written only on success, so a caller must check
// the result before using it.
bool parseKind(std::string_view word, EventKind& out) {
  for (int i = 0; i < kKindCount; ++i)
    if (word == kKindNames[i]) {
      out = static_cast<EventKind>(i);
      return true;
    }
  return false;
}

// --- recorder --------------------------------------------------------------------------------------

void AnalyticsRecorder::add(AnalyticsEvent e) {
  // Dropping a block at a time keeps adds cheap on average.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 10);
  // At 20000 events the oldest 2000 go first, so 18001 remain after this push and the next 1999
  // adds erase nothing. Erasing and growing both move the elements, so pointers from last() and
  // all() must not be kept across an add.
  events_.push_back(std::move(e));
}

size_t AnalyticsRecorder::count(EventKind kind) const {
  size_t n = 0;
  for (auto& e : events_) n += e.kind == kind;
  return n;
}

size_t AnalyticsRecorder::count(EventKind kind, std::string_view name) const {
  size_t n = 0;
  for (auto& e : events_) n += e.kind == kind && e.name == name;
  return n;
}

const AnalyticsEvent* AnalyticsRecorder::last(EventKind kind, std::string_view name) const {
  // Searches from the newest end, so the first match is the latest report. The pointer refers into
  // the recorder's own vector.
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->kind == kind && it->name == name) return &*it;
  return nullptr;
}

std::vector<const AnalyticsEvent*> AnalyticsRecorder::all(EventKind kind) const {
  std::vector<const AnalyticsEvent*> out;
  for (auto& e : events_)
    if (e.kind == kind) out.push_back(&e);
  return out;
}

// --- JSON-lines file -------------------------------------------------------------------------------

JsonLinesFile::JsonLinesFile(std::string path, uint64_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

JsonLinesFile::~JsonLinesFile() {
  if (file_) std::fclose(file_);
}

bool JsonLinesFile::openForAppend() {
  if (file_) return true;
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) return false;
  std::error_code ec;
  // The size comes from the disk after opening, so bytes left by an earlier run count towards the
  // limit too.
  auto sz = fs::file_size(path_, ec);
  size_ = ec ? 0 : sz;
  return true;
}

void JsonLinesFile::rotate() {
  if (file_) {
    // Closed before the rename because some platforms refuse to rename an open file; the null
    // pointer then makes openForAppend start a new one.
    std::fclose(file_);
    file_ = nullptr;
  }
  std::error_code ec;
  fs::rename(path_, path_ + ".1", ec);  // replaces the older generation
  if (ec) fs::remove(path_, ec);        // never let the file grow past its limit
  size_ = 0;
}

bool JsonLinesFile::append(const std::string& line) {
  if (!openForAppend()) return false;
  uint64_t bytes = line.size() + 1;
  // With the default limit of 524288, a file at 524000 and a line of 300 characters give 524301,
  // so it rotates first. The test for a non-empty file lets an oversized line in without rotating
  // an empty file over the previous generation.
  if (size_ > 0 && size_ + bytes > maxBytes_) {
    rotate();
    if (!openForAppend()) return false;
  }
  // The flush is part of the result, so an error that only shows when the buffer is written out
  // still counts as a failure.
  bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
            std::fflush(file_) == 0;
  if (ok) {
    size_ += bytes;
  } else {
    // A half-written line may be in the file: count from the disk again next time.
    std::fclose(file_);
    file_ = nullptr;
  }
  return ok;
}

// --- log ---------------------------------------------------------------------------------------

AnalyticsLog::AnalyticsLog(AnalyticsLogDef def) : def_(std::move(def)) {}

std::unique_ptr<AnalyticsLog> AnalyticsLog::openInDir(const std::string& dataDir) {
  AnalyticsLogDef def;
  def.folder = (fs::path(dataDir) / "analytics").string();
  return std::make_unique<AnalyticsLog>(def);
}

std::string AnalyticsLog::filePath(AnalyticsService s) const {
  if (def_.folder.empty()) return {};
  return (fs::path(def_.folder) / (std::string(serviceName(s)) + ".jsonl")).string();
}

// Null means the report stays in memory only. Each file object is made on the first report of its
// service, and a folder failure is remembered for the life of the log, so creation is not tried
// again.
JsonLinesFile* AnalyticsLog::fileFor(AnalyticsService s) {
  if (def_.folder.empty() || folderFailed_) return nullptr;
  auto& slot = files_[s];
  if (!slot) {
    std::error_code ec;
    fs::create_directories(def_.folder, ec);
    // An error is ignored when the folder exists all the same.
    if (ec && !fs::is_directory(def_.folder)) {
      folderFailed_ = true;
      ef::Engine::log("Analytics: cannot create " + def_.folder + " (" + ec.message() +
                      "); reports are kept in memory only");
      return nullptr;
    }
    slot = std::make_unique<JsonLinesFile>(filePath(s), def_.maxFileBytes);
  }
  return slot.get();
}

void AnalyticsLog::report(AnalyticsEvent e) {
  if (JsonLinesFile* f = fileFor(e.service)) {
    nlohmann::ordered_json line;
    line["utc"] = utcStamp();
    if (ef::Engine::hasCurrent()) line["run_s"] = ef::Engine::current().clock().unscaledTime();
    line["kind"] = kindName(e.kind);
    line["name"] = e.name;
    line["params"] = e.params;
    // Texts from the game may hold any bytes: bad UTF-8 is replaced rather than thrown on.
    bool ok = f->append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // One flag serves all the services, so a successful write to any of them lets the next failure
    // be logged again.
    if (!ok && !writeFailed_) ef::Engine::log("Analytics: cannot write " + f->path() + "; reports go on in memory");
    writeFailed_ = !ok;
  }
  // Moved only now, since the line above is built from the fields of `e`.
  recorder_.add(std::move(e));
}

namespace {
// A function-local static is ready on first use, whatever the order in which other static objects
// are built.
AnalyticsLog*& installed() {
  static AnalyticsLog* p = nullptr;
  return p;
}
}  // namespace

AnalyticsLog& AnalyticsLog::current() {
  static AnalyticsLog memoryOnly;
  // Reports made before an install stay in the default log; they are not carried over to the new
  // one.
  return installed() ? *installed() : memoryOnly;
}

// Returning the previous pointer lets installs nest, as Scoped does. The log must be uninstalled
// before it is destroyed, because only its address is kept.
AnalyticsLog* AnalyticsLog::install(AnalyticsLog* log) {
  AnalyticsLog* prev = installed();
  installed() = log;
  return prev;
}

}  // namespace everyfix
