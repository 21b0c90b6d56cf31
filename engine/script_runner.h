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

/// Returns the script's exit code (0 only when nothing failed and it ran to its end). Every
/// registered extension is applied first, then `extend`.
int playScript(App& app, DesktopServices& services, const std::string& path,
               const std::function<void(ScriptDriver&)>& extend = {});

/// Game code adds script commands and conditions from its own files, with one line at the bottom:
///   static ef::ScriptExtension ext([](ef::ScriptDriver& d) { d.addCommand("play", ...); });
struct ScriptExtension {
  explicit ScriptExtension(std::function<void(ScriptDriver&)> add);
  static void applyAll(ScriptDriver& d);
};

}  // namespace ef
