// The game's name and version, shown in logs and the settings dialogue.
#pragma once

namespace everyfix {
inline constexpr const char* kGameName = "Everyfix";
const char* gameVersion();
}  // namespace everyfix
