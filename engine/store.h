// The preference store: the game's saved values (coins, progress, settings toggles, unlocks) as
// integers, floats and texts under string keys.
//
// Durability is the point of this class. Every set/delete is its own committed SQLite transaction
// (WAL journal, synchronous=FULL) before it returns, so a crash, a kill or a pulled battery at any
// moment loses no value that a setter reported as saved, and the file is never left half-written.
// Reads never touch the disk: the whole store is loaded into memory at open.
//
// A damaged file (garbage, truncated, not a file at all, someone else's database) is moved aside
// as "<file>.damaged-<UTC time>" (never deleted), a log line says so, and the game goes on from
// defaults in a fresh file. If no file can be had at all (folder missing and not creatable, another
// process holding a lock for longer than the busy timeout) the store runs in memory for this run and
// says so in the log; the old file is left untouched.
//
// Single-threaded by design: like the rest of the game it is used from the main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace ef {

/// How a file-backed store is opened. Defaults are what the game uses.
struct PrefStoreDef {
  std::string path;  ///< the database file; its folder is created when missing
  /// FULL syncs the journal on every commit, so a value also survives power loss, not only a
  /// process kill (which NORMAL already survives in WAL mode). Costs one fsync per write.
  bool fullSync = true;
  /// How long a write waits for another process that holds the file, in milliseconds.
  int busyTimeoutMs = 5000;
};

class PrefStore {
 public:
  /// Opens or creates the store at `def.path`. Never fails: see the header comment for what
  /// happens to a damaged or unreachable file.
  static std::unique_ptr<PrefStore> open(const PrefStoreDef& def);
  /// Opens "<dataDir>/prefs.db" with the game's defaults.
  static std::unique_ptr<PrefStore> openInDir(const std::string& dataDir);
  /// A store that keeps values for the life of the object only (unit tests, fallback).
  static std::unique_ptr<PrefStore> inMemory();

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// Reads return `def` for an absent key and for a key that holds another kind of value
  /// (an int read with getFloat is absent, as the game's saved-value facade always behaved).
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  std::string getString(const std::string& key, const std::string& def = {}) const;
  bool hasKey(const std::string& key) const;

  /// Writes are committed before they return. They return false when the value could not be
  /// saved (disk full, file lost, lock held too long); the value is still kept for this run and
  /// saving it is retried with the next write.
  bool setInt(const std::string& key, int value);
  bool setFloat(const std::string& key, float value);
  bool setString(const std::string& key, const std::string& value);
  bool deleteKey(const std::string& key);
  bool deleteAll();

  /// True when values go to a file (false for inMemory() and for the in-memory fallback).
  bool persistent() const { return db_ != nullptr; }
  /// The store file ("" in memory).
  const std::string& path() const { return path_; }
  /// Where a damaged file found at open was moved ("" when none was).
  const std::string& damagedCopy() const { return damagedCopy_; }
  /// Number of keys held.
  size_t size() const { return values_.size(); }
  /// Saves that reached the file so far. Setting a key to the value it holds, or deleting an
  /// absent one, saves nothing (unless an earlier save failed: then it retries that one).
  int commits() const { return commits_; }

  /// The store the application installed; an in-memory store until one is installed.
  static PrefStore& current();
  /// Installs `store` (not owned; nullptr restores the in-memory default). Returns the previous.
  /// A store that is destroyed while installed uninstalls itself.
  static PrefStore* install(PrefStore* store);

  /// Installs a store for the life of a scope and puts the previous one back (tests).
  class Scoped {
   public:
    explicit Scoped(PrefStore& s) : prev_(install(&s)) {}
    ~Scoped() { install(prev_); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    PrefStore* prev_;
  };

 private:
  using Value = std::variant<int, float, std::string>;
  struct Statements;
  enum class Opened { Ok, Damaged, Unavailable };
  struct OpenResult {
    Opened outcome;
    std::string reason;
    int code = 0;  ///< the SQLite result code behind it, 0 when none
  };

  PrefStore() = default;
  static Opened classify(int sqliteCode);
  OpenResult openFile(const PrefStoreDef& def);
  int load();
  int exec(const char* sql);
  int queryText(const char* sql, std::string* out);
  void closeDb();
  bool write(const std::string& key, Value value);
  bool nothingUnsaved() const { return unsaved_.empty() && !unsavedDeleteAll_; }
  int writeRow(const std::string& key);
  bool flushUnsaved();
  template <class T>
  const T* find(const std::string& key) const;

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> stmts_;
  std::string path_;
  std::string damagedCopy_;
  int commits_ = 0;
  std::unordered_map<std::string, Value> values_;
  /// Keys whose last change has not reached the file yet (a key absent from values_ is a delete).
  std::unordered_set<std::string> unsaved_;
  bool unsavedDeleteAll_ = false;
  bool wantsFile_ = false;  ///< opened on a file: running without one is a failure to report
  bool failing_ = false;    ///< the last save failed (logged once per streak)
};

/// Static facade over PrefStore::current(), for game code that reads and writes saved values.
struct Prefs {
  static int getInt(const std::string& key, int def = 0) { return PrefStore::current().getInt(key, def); }
  static float getFloat(const std::string& key, float def = 0.0f) {
    return PrefStore::current().getFloat(key, def);
  }
  static std::string getString(const std::string& key, const std::string& def = {}) {
    return PrefStore::current().getString(key, def);
  }
  static bool hasKey(const std::string& key) { return PrefStore::current().hasKey(key); }
  static bool setInt(const std::string& key, int v) { return PrefStore::current().setInt(key, v); }
  static bool setFloat(const std::string& key, float v) { return PrefStore::current().setFloat(key, v); }
  static bool setString(const std::string& key, const std::string& v) {
    return PrefStore::current().setString(key, v);
  }
  static bool deleteKey(const std::string& key) { return PrefStore::current().deleteKey(key); }
  static bool deleteAll() { return PrefStore::current().deleteAll(); }
};

/// The desktop data folder: $XDG_DATA_HOME/everyfix, else $HOME/.local/share/everyfix, else
/// "./everyfix-data". The application passes --data-dir to override it.
std::string defaultDataDir();

}  // namespace ef
