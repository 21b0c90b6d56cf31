// The preference store: the game's saved values (coins, progress, settings toggles, unlocks) as
// integers, floats and texts under string keys.
//
// Durability is the point of this class. Every set/delete is its own committed SQLite transaction
// (WAL journal, synchronous=FULL) before it returns, so a crash, a kill or a pulled battery at any
// moment loses no value that a setter reported as saved, and the file is never left half-written.
// Values that belong together (coins paid and the page they bought) are staged in a Transaction
// and committed once. Reads never touch the disk: the whole store is loaded into memory at open.
//
// A damaged file (garbage, truncated, not a file at all, someone else's database) is moved aside
// as "<file>.damaged-<UTC time>" (never deleted), a log line says so, and the game goes on from
// defaults in a fresh file. If the file cannot be written (read-only folder, full disk, another
// process holding a lock), the store reads what the file holds, keeps every new value in memory
// and saves them all, in one transaction, once the file takes writes again (`retry`). A save never
// waits more than `saveWaitMs` for a lock: it runs inside a frame.
//
// Single-threaded by design: like the rest of the game it is used from the main thread only.
#pragma once

#include <chrono>
#include <functional>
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
  /// How long opening (and the last save when the store closes) waits for another process that
  /// holds the file, in milliseconds. Both happen outside the game's frames.
  int busyTimeoutMs = 5000;
  /// How long a save during the run waits for a lock another process holds, in milliseconds. A
  /// save that does not get it stays in memory and is retried.
  int saveWaitMs = 3;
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
  /// saved (disk full, read-only folder, lock held); the value is still kept for this run and
  /// saving it is retried with the next write and by `retry`. Inside a Transaction they only stage
  /// the value and return true: the transaction's commit says whether it was saved.
  bool setInt(const std::string& key, int value);
  bool setFloat(const std::string& key, float value);
  bool setString(const std::string& key, const std::string& value);
  bool deleteKey(const std::string& key);
  bool deleteAll();

  /// Saves what waits in memory (after a held lock, a full or a read-only disk), and opens the
  /// file again when the run could not write it, once the next try is due (tries back off from
  /// 0.1 s to 2 s). Does nothing when nothing waits; the application calls it every frame.
  void retry();
  /// Values changed in this run that the file does not hold yet.
  bool hasUnsaved() const { return !nothingUnsaved(); }
  /// True while the store wants a file but cannot save to it (no writable file, or the last save
  /// failed): what the player should be told once.
  bool cannotSave() const { return wantsFile_ && (!db_ || failing_); }

  /// Stages every write made while it lives and commits them as one transaction when it ends (or
  /// at `commit`), so a kill never leaves half of them in the file. Transactions nest: only the
  /// outermost commits. Reads inside see the staged values.
  class Transaction {
   public:
    explicit Transaction(PrefStore& s = PrefStore::current());
    ~Transaction() { commit(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Ends the transaction early. True when everything reached the file (or waits for nothing);
    /// an inner transaction's commit only ends its own scope.
    bool commit();

   private:
    PrefStore* store_;
    bool open_ = true;
  };

  /// Called after every commit that reached the file with the number of commits so far (tests
  /// that stop a process between two saves).
  static std::function<void(int commits)>& commitObserver();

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
  bool loadReadOnly(const std::string& path);
  bool reopen();
  void scheduleRetry(bool failed);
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
  PrefStoreDef def_;
  bool wantsFile_ = false;  ///< opened on a file: running without one is a failure to report
  bool failing_ = false;    ///< the last save failed (logged once per streak)
  int txDepth_ = 0;         ///< open transactions; writes are staged while above 0
  double retryDelay_ = 0;   ///< seconds until the next retry after this one fails
  std::chrono::steady_clock::time_point nextRetry_{};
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
  /// Writes made while it lives go to the file as one transaction (see PrefStore::Transaction).
  using Transaction = PrefStore::Transaction;
};

/// The desktop data folder: $XDG_DATA_HOME/everyfix, else $HOME/.local/share/everyfix, else
/// "./everyfix-data". The application passes --data-dir to override it.
std::string defaultDataDir();

}  // namespace ef
