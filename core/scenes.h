// The game's scenes, registered with the engine by name.
#pragma once

namespace ef {
class Engine;
}

namespace everyfix {

/// The first scene of a normal start.
inline constexpr const char* kFirstScene = "Levels";

/// Registers "Levels" (built from its scene files under assets/scenes/) and the menu scenes.
void registerGameScenes(ef::Engine& engine);

}  // namespace everyfix
