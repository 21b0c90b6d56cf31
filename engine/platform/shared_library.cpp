/*
 * Tries the candidate names with dlopen until one opens, on the first open or symbol lookup, and
 * keeps the outcome for later calls.
 */
#include "engine/platform/shared_library.h"

#include <dlfcn.h>

#include "engine/engine.h"

namespace ef {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names, std::string what)
    : names_(names.begin(), names.end()), what_(std::move(what)) {}

SharedLibrary::~SharedLibrary() = default;  // left mapped: code from it may still be on a stack

bool SharedLibrary::open() {
  if (handle_ || tried_) return handle_ != nullptr;
  tried_ = true;
  for (const std::string& n : names_) {
    handle_ = dlopen(n.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) return true;
    const char* why = dlerror();
    // The first failure's reason stays: if two names both fail, the log line pairs the first name
    // with its own error.
    if (error_.empty()) error_ = why ? why : n + ": not found";
  }
  logWarning("Cannot open the " + what_ + " (" + names_.front() + "): " + error_);
  return false;
}

void* SharedLibrary::rawSymbol(const char* name) {
  // Opens on demand, so a lookup needs no earlier open().
  if (!open()) return nullptr;
  void* p = dlsym(handle_, name);
  if (!p) logWarning("The " + what_ + " has no " + name);
  return p;
}

}  // namespace ef
