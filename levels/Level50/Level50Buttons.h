// A digit key of the safe's keypad: an interface picture with a collider, and a text child whose
// content is its digit. A press vibrates and hands the key to the level (Level50::keyPressed),
// which counts it, beeps and turns the digit red; the release lets the level compare the
// combination once three digits are in.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class Level50;

class Level50Buttons : public ef::Component {
 public:
  EF_COMPONENT(Level50Buttons)

  Level50* _script = nullptr;

  /// The digit text on the key (its first Text below it), or null.
  ef::Text* label() const;
  /// The digit it stands for ("" without a text).
  std::string digit() const;

  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
