/*
 * Keeps a table from names to functions and lets buttons run its entries. UiAction subscribes to
 * the Button on its own object; a click reaches invokeAction(), which passes the component's
 * fields to UiActions::run() for the lookup and the call.
 */
#include "ui/ui_action.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "engine/fields.h"

namespace everyfix {

namespace {
// Built on first use, so registrars in other source files can add entries during static
// initialisation in whatever order those files come. std::less<> allows lookups by string_view
// without building a string.
std::map<std::string, UiActions::Fn, std::less<>>& table() {
  static std::map<std::string, UiActions::Fn, std::less<>> t;
  return t;
}
}  // namespace

void UiActions::add(std::string name, Fn fn) { table()[std::move(name)] = std::move(fn); }

bool UiActions::has(std::string_view name) { return table().find(name) != table().end(); }

bool UiActions::run(std::string_view name, const UiActionCall& call) {
  auto it = table().find(name);
  if (it == table().end() || !it->second) {
    ef::logWarning("UiAction: unknown action \"" + std::string(name) + "\" on " + call.self.path());
    return false;
  }
  // Copied: an operation may load a scene or register more actions while it runs.
  Fn fn = it->second;
  fn(call);
  return true;
}

std::vector<std::string> UiActions::names() {
  std::vector<std::string> out;
  for (auto& [n, f] : table()) out.push_back(n);
  return out;
}

void UiAction::invokeAction() {
  if (action.empty()) return;
  UiActions::run(action, UiActionCall{object(), target, number, text});
}

void UiAction::awake() {
  ef::Button* b = object().getComponent<ef::Button>();
  if (!b) {
    ef::logWarning("UiAction: no Button on " + object().path());
    return;
  }
  // Held as a Ref so that onDestroy() can skip the unsubscribe when the Button went away first.
  button_ = b;
  subscription_ = b->onClick.subscribe([this] { invokeAction(); });
}

void UiAction::onDestroy() {
  if (ef::Button* b = button_.get()) b->onClick.unsubscribe(subscription_);
}

void UiAction::fields(ef::FieldVisitor& v) {
  v.field("action", action);
  v.field("target", target);
  v.field("number", number);
  v.field("text", text);
}

EF_REGISTER_COMPONENT(UiAction);

}  // namespace everyfix
