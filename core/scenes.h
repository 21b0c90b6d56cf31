// The game's scenes, registered with the engine by name.
#pragma once

namespace ef {
class Engine;
}

namespace everyfix {

/// The first scene of a normal start.
inline constexpr const char* kFirstScene = "Splash";

/// Registers the splash, the main menu, "Levels" (each built from its scene files under
/// assets/scenes/) and the interim selection scenes.
void registerGameScenes(ef::Engine& engine);

}  // namespace everyfix
