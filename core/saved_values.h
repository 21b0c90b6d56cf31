// Saved values as the game reads them. The store can hold anything: a file edited by hand, written
// by another build or damaged on a device. So every integer the game reads is checked against its
// range where it is read: progress 0..56, counters 0 and up, flags 0 or 1. A number out of range
// reads as the nearest number inside it, a flag out of range as the reader's default; one log
// line per key and run says so, and nothing is written back (the player's other saves stay as
// they are).
//
// Counters the game adds to saturate at the top of their range instead of wrapping.
#pragma once

#include <climits>
#include <optional>
#include <string>

namespace everyfix::saved {

struct Range {
  int lo = 0;
  int hi = INT_MAX;
  bool flag = false;  ///< out of range reads as the reader's default, not the nearest value
};

/// The range of one of the framework's keys (see core/pref_keys.h); none for other keys.
std::optional<Range> rangeOf(const std::string& key);

/// The integer under `key` (`def` when absent), checked against the key's range when it has one.
int getInt(const std::string& key, int def);
/// A count under a key of the caller's own (0 and up).
int counter(const std::string& key, int def = 0);
/// A 0/1 mark under a key of the caller's own.
int flag(const std::string& key, int def = 0);
/// A saved float: outside lo..hi, or not a number, it reads as `def`.
float getFloat(const std::string& key, float def, float lo, float hi);

/// a + b and a - b, held at the ends of int's range.
int add(int a, int b);
int sub(int a, int b);

/// Forgets which keys were logged (a new run; tests).
void resetLogged();

}  // namespace everyfix::saved
