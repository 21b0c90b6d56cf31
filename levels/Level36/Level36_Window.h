// A window that can burn: its first child is the flame object (tag "Fire"), its second the room
// behind it, whose first child is the monkey trapped there.
#pragma once

#include "engine/component.h"

namespace everyfix {

class Level36_Window : public ef::Component {
 public:
  EF_COMPONENT(Level36_Window)
  ef::Object* monkey = nullptr;  ///< found on start

  void start() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
