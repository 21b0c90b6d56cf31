// Plays a test script against the running application: the engine's commands and conditions
// plus those that need the application's services (saved values, the device, sounds, volume).
// The game adds its own through `extend`.
#pragma once

#include <functional>
#include <string>

namespace ef {

class App;
class DesktopServices;
class ScriptDriver;

/// Returns the script's exit code (0 only when nothing failed and it ran to its end).
int playScript(App& app, DesktopServices& services, const std::string& path,
               const std::function<void(ScriptDriver&)>& extend = {});

}  // namespace ef
