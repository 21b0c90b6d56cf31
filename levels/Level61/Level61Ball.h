// The ball of the racket keep-up. It waits in the air as a static body until the hand's first
// slide; in play it falls at gravity scale 1. Each hit of the racket plays one of the tap clips,
// kicks it up by upForce (a random 290..349) times the physics step and counts one; enough hits
// in a row end the level. Below the drop line it goes back to its start, waiting, and the count
// goes back to 0 with the drop sound.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level61;

class Level61Ball : public ef::Component {
 public:
  EF_COMPONENT(Level61Ball)

  Level61* _script = nullptr;
  ef::Rigidbody* rb = nullptr;
  int upForce = 0;                  ///< the last bounce's strength
  ef::Vec2 initialPos{};
  ef::Object* ballDropPos = nullptr;  ///< its y is the drop line
  int totalTap = 0;                 ///< hits in the current run
  ef::Text* tapText = nullptr;
  ef::AudioSource* ballSound = nullptr;
  std::vector<ef::AudioSource*> ballTapSounds;  ///< their clips: one at random goes on ballSound
  ef::AudioSource* levelFailSound = nullptr;

  void start() override;
  void update() override;
  void onCollisionEnter(const ef::Collision& c) override;
  void fields(ef::FieldVisitor& v) override;

  /// Static, weightless: waiting in the air (or done).
  void wait();
  /// Into play, unless it is in play already or the run is over.
  void release();
  bool waiting() const;

 private:
  void showCount();
};

}  // namespace everyfix
