// Tells the player, once a run, that progress cannot be saved right now (a read-only data folder,
// a full disk, another program holding the save file). The store keeps every value in memory and
// saves it as soon as it can, so the note is only a warning: it shows for a few seconds above
// everything and goes by itself. Lives on one persistent object that the start-up creates.
#pragma once

#include "engine/component.h"

namespace ef {
class Object;
}

namespace everyfix {

class SaveNotice : public ef::Component {
 public:
  EF_COMPONENT(SaveNotice)
  static constexpr float kShowSeconds = 4.0f;  ///< unscaled: a paused game shows it too
  static constexpr const char* kText = "Progress cannot be saved right now.\nIt will be saved as soon as it can.";

  bool shown = false;  ///< the note has been shown in this run

  void awake() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;
  /// The note's object while it is on show.
  ef::Object* banner() const { return banner_; }

 private:
  void show();
  ef::Object* banner_ = nullptr;
  float left_ = 0;
};

}  // namespace everyfix
