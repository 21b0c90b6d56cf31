// Libraries opened on first use. The vector renderer and the image codecs pull in dozens of
// shared libraries between them; linking them outright makes every start pay for mapping and
// relocating all of them, although a warm start reads its pictures from the art cache and needs
// neither. Opened here instead, they cost nothing until the first picture is drawn or decoded.
//
// Traps:
//  - `symbol` searches the library and everything it depends on (cairo through librsvg).
//  - A library that cannot be opened logs one line naming it and dlerror's reason; later calls
//    fail quietly. Callers treat it like a broken file: placeholder, never a crash.
//  - Main thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace ef {

class SharedLibrary {
 public:
  /// `names`: sonames tried in order ("librsvg-2.so.2"); `what` names it in the log line.
  SharedLibrary(std::initializer_list<const char*> names, std::string what);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  /// Opens the library the first time; true while it is usable.
  bool open();
  bool isOpen() const { return handle_ != nullptr; }
  /// The function `name` as a pointer of type F, or null (after open() failed or when missing).
  template <class F>
  F symbol(const char* name) {
    return reinterpret_cast<F>(rawSymbol(name));
  }
  const std::string& error() const { return error_; }

 private:
  void* rawSymbol(const char* name);
  std::vector<std::string> names_;
  std::string what_;
  std::string error_;
  void* handle_ = nullptr;
  bool tried_ = false;
};

}  // namespace ef
