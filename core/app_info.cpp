/*
 * Returns the version as a string literal, valid for the whole run.
 */
#include "core/app_info.h"

namespace everyfix {
const char* gameVersion() { return "0.1.0"; }
}  // namespace everyfix
