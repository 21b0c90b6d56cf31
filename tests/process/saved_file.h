// A save file as another program finds it: its integers, and SQLite's full check of it. Opened
// read-write, since a reader must be able to replay a log a killed game left behind.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

namespace everyfix::process {

/// The integers in the save file, as another program finds them.
inline std::map<std::string, int> savedInts(const std::filesystem::path& db) {
  std::map<std::string, int> out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(h, 5000);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(h, "SELECT key, value FROM prefs WHERE kind = 0", -1, &q, nullptr);
    while (q && sqlite3_step(q) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] = sqlite3_column_int(q, 1);
    sqlite3_finalize(q);
  }
  sqlite3_close(h);
  return out;
}

inline std::string integrityOf(const std::filesystem::path& db) {
  sqlite3* h = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(h, 5000);
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
  }
  sqlite3_close(h);
  return result;
}

}  // namespace everyfix::process
