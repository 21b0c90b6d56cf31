// Drop-target marker.
#pragma once

#include "engine/component.h"

namespace everyfix {

/// A drop target of some levels (a nail tip under the cutter, the mincer's funnel): `targetPos` is
/// where an object dropped on it goes, `isOcupied` whether something already sits there. No code
/// writes `isOcupied`; scenes set it.
class GenerelRef : public ef::Component {
 public:
  EF_COMPONENT(GenerelRef)
  ef::Ref<ef::Object> targetPos;
  bool isOcupied = false;

  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
