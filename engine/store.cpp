#include "engine/store.h"

#include <sqlite3.h>

#include <chrono>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

#include "engine/engine.h"

namespace fs = std::filesystem;

namespace ef {

namespace {

std::string utcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Moves the file and its journal companions to a free "<path>.damaged-<stamp>[-n]" name. The
// write-ahead log must go with it: left beside a fresh file it would be replayed into it.
std::string moveAside(const std::string& path) {
  std::string base = path + ".damaged-" + utcStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)) || fs::exists(target + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(path + suffix, ignored))) fs::rename(path + suffix, target + suffix, ignored);
  }
  return target;
}

PrefStore*& installed() {
  static PrefStore* store = nullptr;
  return store;
}

}  // namespace

// Only errors that prove the file itself is bad move it aside. Anything that could be the
// machine's fault (disk full, locks, a missing folder, a generic I/O error) leaves the file alone.
PrefStore::Opened PrefStore::classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return Opened::Damaged;
    case SQLITE_IOERR:
      return rc == SQLITE_IOERR_SHORT_READ ? Opened::Damaged : Opened::Unavailable;
    default:
      return Opened::Unavailable;
  }
}

// Row kinds in the file; they are the indices of PrefStore::Value.
enum : int { kInt = 0, kFloat = 1, kText = 2 };

struct PrefStore::Statements {
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  ~Statements() {
    sqlite3_finalize(put);
    sqlite3_finalize(erase);
    sqlite3_finalize(eraseAll);
  }
};

std::unique_ptr<PrefStore> PrefStore::inMemory() { return std::unique_ptr<PrefStore>(new PrefStore()); }

std::unique_ptr<PrefStore> PrefStore::openInDir(const std::string& dataDir) {
  PrefStoreDef def;
  def.path = (fs::path(dataDir) / "prefs.db").string();
  return open(def);
}

std::unique_ptr<PrefStore> PrefStore::open(const PrefStoreDef& def) {
  auto store = std::unique_ptr<PrefStore>(new PrefStore());
  store->path_ = def.path;
  store->def_ = def;
  store->wantsFile_ = true;
  std::error_code ec;
  fs::path parent = fs::path(def.path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  // Switching a new file to WAL takes the write lock without waiting in SQLite's busy handler
  // (it would deadlock), so two games starting at once must wait here instead.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(def.busyTimeoutMs);
  OpenResult r = store->openFile(def);
  while (r.outcome == Opened::Unavailable && ((r.code & 0xff) == SQLITE_BUSY || (r.code & 0xff) == SQLITE_LOCKED) &&
         std::chrono::steady_clock::now() < deadline) {
    store->closeDb();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    r = store->openFile(def);
  }
  if (r.outcome == Opened::Damaged) {
    store->closeDb();
    store->damagedCopy_ = moveAside(def.path);
    if (store->damagedCopy_.empty()) {
      r = {Opened::Unavailable, r.reason + "; could not move it aside"};
    } else {
      Engine::warn("PrefStore: " + def.path + " was damaged (" + r.reason + "); moved to " + store->damagedCopy_ +
                  ", starting from defaults");
      r = store->openFile(def);
    }
  }
  if (r.outcome != Opened::Ok) {
    store->closeDb();
    // The player's progress stays on show: what the file holds is read without writing to it.
    const bool read = store->loadReadOnly(def.path);
    Engine::warn("PrefStore: cannot write " + def.path + " (" + r.reason + "); " +
                (read ? "its values are read, " : "") + "new values are kept in memory and saved when it can be written");
    store->scheduleRetry(true);
  } else {
    sqlite3_busy_timeout(store->db_, def.saveWaitMs);
  }
  return store;
}

// A file that cannot be opened for writing may still be readable: a read-only folder has no room
// for the journal's companions, so the second try reads the file as it lies, without them.
bool PrefStore::loadReadOnly(const std::string& path) {
  values_.clear();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::string uri;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
    const std::string name = "file:" + uri + options;
    int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db_, def_.saveWaitMs);
      rc = load();
    }
    closeDb();
    if (rc == SQLITE_OK) return true;
    values_.clear();
  }
  return false;
}

PrefStore::OpenResult PrefStore::openFile(const PrefStoreDef& def) {
  std::error_code ec;
  auto st = fs::status(def.path, ec);  // a link to a good file is fine; we follow it
  bool existed = fs::exists(st);
  if (existed && !fs::is_regular_file(st)) return {Opened::Damaged, "not a regular file"};

  int rc = sqlite3_open_v2(def.path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {existed && (rc & 0xff) != SQLITE_CANTOPEN ? classify(rc) : Opened::Unavailable, why, rc};
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, def.busyTimeoutMs);

  // Each step reports the first failure; the classification decides between aside and memory.
  auto fail = [&](int code) { return OpenResult{classify(code), sqlite3_errmsg(db_), code}; };
  // Look before changing anything: a file that is not ours must reach the aside copy untouched.
  std::string check;
  if ((rc = queryText("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") return {Opened::Damaged, "integrity check: " + check};
  std::string foreign;
  if ((rc = queryText("SELECT count(*) FROM sqlite_master WHERE name NOT IN ('prefs', 'sqlite_autoindex_prefs_1')",
                      &foreign)) != SQLITE_OK)
    return fail(rc);
  if (foreign != "0") return {Opened::Damaged, "not a preference file"};
  std::string columns;  // "0/0" before the first start, "3/3" for our table
  if ((rc = queryText("SELECT (SELECT count(*) FROM pragma_table_info('prefs')) || '/' || (SELECT count(*) FROM "
                      "pragma_table_info('prefs') WHERE name IN ('key', 'kind', 'value'))",
                      &columns)) != SQLITE_OK)
    return fail(rc);
  if (columns != "0/0" && columns != "3/3") return {Opened::Damaged, "not a preference table"};
  std::string mode;
  if ((rc = queryText("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
  if (mode != "wal") return {Opened::Unavailable, "journal mode " + mode};
  if ((rc = exec(def.fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
    return fail(rc);
  rc = exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
           "WITHOUT ROWID");
  if (rc != SQLITE_OK) return fail(rc);

  stmts_ = std::make_unique<Statements>();
  const char* sql[] = {"INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", "DELETE FROM prefs WHERE key = ?1",
                       "DELETE FROM prefs"};
  sqlite3_stmt** out[] = {&stmts_->put, &stmts_->erase, &stmts_->eraseAll};
  for (int i = 0; i < 3; ++i)
    if ((rc = sqlite3_prepare_v2(db_, sql[i], -1, out[i], nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = load()) != SQLITE_OK) return fail(rc);
  return {Opened::Ok, {}};
}

int PrefStore::load() {
  values_.clear();
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &q, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
    const void* k = sqlite3_column_blob(q, 0);
    std::string key(k ? static_cast<const char*>(k) : "", sqlite3_column_bytes(q, 0));
    switch (sqlite3_column_int(q, 1)) {
      case kInt: {
        sqlite3_int64 v = sqlite3_column_int64(q, 2);
        values_[key] = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
        break;
      }
      case kFloat:  // SQLite keeps NaN as NULL
        values_[key] = sqlite3_column_type(q, 2) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                 : static_cast<float>(sqlite3_column_double(q, 2));
        break;
      case kText: {
        const void* p = sqlite3_column_blob(q, 2);
        values_[key] = std::string(p ? static_cast<const char*>(p) : "", sqlite3_column_bytes(q, 2));
        break;
      }
      default:
        break;  // a kind this build does not know: ignored, left in the file
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(q);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrefStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

int PrefStore::queryText(const char* sql, std::string* out) {
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &q, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(q);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(q, 0);
      *out = t ? reinterpret_cast<const char*>(t) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(q);
  return rc;
}

void PrefStore::closeDb() {
  stmts_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

PrefStore::~PrefStore() {
  if (installed() == this) installed() = nullptr;  // never leave the game pointing at a dead store
  // Closing is the last chance for what waits in memory; it may wait as long as opening did.
  txDepth_ = 0;
  if (!nothingUnsaved() && wantsFile_) {
    if (!db_) reopen();
    if (db_) {
      sqlite3_busy_timeout(db_, def_.busyTimeoutMs);
      flushUnsaved();
    }
    if (!nothingUnsaved()) Engine::warn("PrefStore: closing with values that could not be saved to " + path_);
  }
  closeDb();
}

// --- saving later ------------------------------------------------------------------------------

void PrefStore::scheduleRetry(bool failed) {
  if (!failed) {
    retryDelay_ = 0;
    return;
  }
  retryDelay_ = retryDelay_ <= 0 ? 0.1 : std::min(retryDelay_ * 2, 2.0);
  nextRetry_ = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(retryDelay_));
}

void PrefStore::retry() {
  if (!wantsFile_ || txDepth_ > 0) return;
  if (db_ && nothingUnsaved()) return;
  if (std::chrono::steady_clock::now() < nextRetry_) return;
  if (!db_) {
    if (reopen()) Engine::log("PrefStore: " + path_ + " can be written again");
    return;
  }
  flushUnsaved();
}

// Opens the file that could not be written at open, and puts this run's changes over what it
// holds. Keys the run never touched are the file's.
bool PrefStore::reopen() {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  auto mine = values_;
  PrefStoreDef quick = def_;
  quick.busyTimeoutMs = def_.saveWaitMs;
  OpenResult r = openFile(quick);
  if (r.outcome != Opened::Ok) {
    closeDb();
    values_ = std::move(mine);
    scheduleRetry(true);
    return false;
  }
  if (unsavedDeleteAll_) {
    values_ = std::move(mine);
  } else {
    for (const std::string& k : unsaved_) {
      auto it = mine.find(k);
      if (it == mine.end()) values_.erase(k);
      else values_[k] = it->second;
    }
  }
  sqlite3_busy_timeout(db_, def_.saveWaitMs);
  // The file is open from here on; what it does not take yet is retried like any failed save.
  return flushUnsaved();
}

// --- reads -------------------------------------------------------------------------------------

template <class T>
const T* PrefStore::find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefStore::getInt(const std::string& key, int def) const {
  const int* v = find<int>(key);
  return v ? *v : def;
}

float PrefStore::getFloat(const std::string& key, float def) const {
  const float* v = find<float>(key);
  return v ? *v : def;
}

std::string PrefStore::getString(const std::string& key, const std::string& def) const {
  const std::string* v = find<std::string>(key);
  return v ? *v : def;
}

bool PrefStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

// --- writes ------------------------------------------------------------------------------------

bool PrefStore::setInt(const std::string& key, int value) { return write(key, value); }
bool PrefStore::setFloat(const std::string& key, float value) { return write(key, value); }
bool PrefStore::setString(const std::string& key, const std::string& value) { return write(key, value); }

bool PrefStore::write(const std::string& key, Value value) {
  // The value already saved costs no commit (and no wait on the disk: the game sets a few keys to
  // what they hold at every start).
  if (auto it = values_.find(key); it != values_.end() && it->second == value && nothingUnsaved()) return true;
  values_[key] = std::move(value);
  unsaved_.insert(key);
  return txDepth_ > 0 || flushUnsaved();
}

bool PrefStore::deleteKey(const std::string& key) {
  if (!values_.count(key) && nothingUnsaved()) return true;
  values_.erase(key);
  unsaved_.insert(key);
  return txDepth_ > 0 || flushUnsaved();
}

bool PrefStore::deleteAll() {
  values_.clear();
  unsaved_.clear();
  unsavedDeleteAll_ = true;
  return txDepth_ > 0 || flushUnsaved();
}

PrefStore::Transaction::Transaction(PrefStore& s) : store_(&s) { ++s.txDepth_; }

bool PrefStore::Transaction::commit() {
  if (!open_) return !store_->cannotSave();
  open_ = false;
  if (--store_->txDepth_ > 0) return true;
  return store_->flushUnsaved();
}

std::function<void(int)>& PrefStore::commitObserver() {
  static std::function<void(int)> f;
  return f;
}

// Writes the row of `key` as it is in memory now (a key absent from memory is deleted).
int PrefStore::writeRow(const std::string& key) {
  auto it = values_.find(key);
  sqlite3_stmt* q = it == values_.end() ? stmts_->erase : stmts_->put;
  sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (it != values_.end()) {
    sqlite3_bind_int(q, 2, static_cast<int>(it->second.index()));
    if (auto* i = std::get_if<int>(&it->second)) sqlite3_bind_int(q, 3, *i);
    else if (auto* f = std::get_if<float>(&it->second)) sqlite3_bind_double(q, 3, *f);
    else {
      const auto& t = std::get<std::string>(it->second);
      sqlite3_bind_text(q, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    }
  }
  int rc = sqlite3_step(q);
  sqlite3_reset(q);
  sqlite3_clear_bindings(q);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Saves every change that has not reached the file. One change is one autocommit statement;
// a backlog (after a failure) goes in one transaction so the file never holds half of it.
bool PrefStore::flushUnsaved() {
  if (!db_) {
    if (wantsFile_) return false;  // kept for the file once it can be written (retry)
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    return true;
  }
  if (unsaved_.empty() && !unsavedDeleteAll_) return true;
  bool single = unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0) == 1;
  int rc = single ? SQLITE_OK : exec("BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && unsavedDeleteAll_) {
    rc = sqlite3_step(stmts_->eraseAll);
    sqlite3_reset(stmts_->eraseAll);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    // Whatever was set after the failed wipe is in memory only; put it all back.
    for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) rc = writeRow(it->first);
  }
  for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) rc = writeRow(*it);
  if (!single && rc == SQLITE_OK) rc = exec("COMMIT");
  if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");

  if (rc != SQLITE_OK) {
    if (!failing_)
      Engine::warn("PrefStore: could not save to " + path_ + " (" + sqlite3_errmsg(db_) +
                  "); keeping the value in memory and retrying");
    failing_ = true;
    scheduleRetry(true);
    return false;
  }
  if (failing_) Engine::log("PrefStore: saving to " + path_ + " works again");
  failing_ = false;
  scheduleRetry(false);
  ++commits_;
  unsaved_.clear();
  unsavedDeleteAll_ = false;
  if (auto& observe = commitObserver()) observe(commits_);
  return true;
}

// --- the application's store -----------------------------------------------------------------

PrefStore& PrefStore::current() {
  if (PrefStore* s = installed()) return *s;
  static std::unique_ptr<PrefStore> fallback = inMemory();
  return *fallback;
}

PrefStore* PrefStore::install(PrefStore* store) {
  PrefStore* prev = installed();
  installed() = store;
  return prev;
}

std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return (fs::path(xdg) / "everyfix").string();
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return (fs::path(home) / ".local/share/everyfix").string();
  return "everyfix-data";
}

}  // namespace ef
