/*
 * Moves its object to the pointer on a press and restarts the particles there, unless the game is
 * paused.
 */
#include "presentation/effects/tap_particles.h"

#include "core/game_manager.h"
#include "engine/fields.h"
#include "engine/input.h"

namespace everyfix {

void TapParticles::update() {
  if (GameManager::Instance().isPaused || !ef::Input::pointerDown()) return;
  screenPoint = ef::Input::pointerPosition();
  object().setPosition(ef::screenToWorld(screenPoint));
  if (ef::ParticleSystem* p = particle.get()) {
    // Stop comes before play so that a tap during a running effect begins it again.
    p->stop();
    p->play();
  }
}

void TapParticles::fields(ef::FieldVisitor& v) {
  v.field("screenPoint", screenPoint);
  v.field("offset", offset);
  v.field("particle", particle);
}

EF_REGISTER_COMPONENT(TapParticles);

}  // namespace everyfix
