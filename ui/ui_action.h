// Buttons bound to game operations by name, so scene files wire buttons as data:
//
//   {"type": "Button"},
//   {"type": "UiAction", "fields": {"action": "UiManager.OPEN_DIALOGUE",
//                                   "target": "Canvas/dialogues/settingsDialogue"}}
//
// Any game file adds operations with one line at namespace scope:
//
//   static everyfix::UiActionRegistrar reg("LevelManager.CloseRateUs",
//       [](const everyfix::UiActionCall& c) { if (auto* lm = LevelManager::instance) lm->CloseRateUs(); });
//
// Names are resolved at click time, so a button may name an operation that a file not yet built
// will register; until then a click logs one line ("UiAction: unknown action ...") and does nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"

namespace everyfix {

/// What an operation gets when its button is clicked.
struct UiActionCall {
  ef::Object& self;              ///< the button's object (offers find their component here)
  ef::Object* target = nullptr;  ///< the optional object argument (a dialogue, ...); may be null
  int number = 0;                ///< the optional whole-number argument (a star's rank, ...)
  const std::string& text;       ///< the optional text argument (a scene name, ...)
};

class UiActions {
 public:
  using Fn = std::function<void(const UiActionCall&)>;
  /// Adds or replaces `name`.
  static void add(std::string name, Fn fn);
  static bool has(std::string_view name);
  /// Runs `name`; false (and one log line) when nothing is registered under it.
  static bool run(std::string_view name, const UiActionCall& call);
  static std::vector<std::string> names();
};

struct UiActionRegistrar {
  UiActionRegistrar(const char* name, UiActions::Fn fn) { UiActions::add(name, std::move(fn)); }
};

/// On an object with an ef::Button: every click runs `action` with the arguments below.
class UiAction : public ef::Component {
 public:
  EF_COMPONENT(UiAction)
  std::string action;
  ef::Object* target = nullptr;
  int number = 0;
  std::string text;

  /// Runs the action as a click would (also for buttons driven from code).
  void invokeAction();

  void awake() override;
  void onDestroy() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  ef::Ref<ef::Button> button_;
  uint64_t subscription_ = 0;
};

}  // namespace everyfix
