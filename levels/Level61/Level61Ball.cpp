/*
 * Runs the ball through waiting, play and either a drop or a win. Waiting is not a separate flag
 * but the body being static, which release, update and the collision handler all test. A drop
 * restores the starting place and count, while a win leaves the ball static where it was hit and
 * closes release through the level's is_dragable.
 */
#include "levels/Level61/Level61Ball.h"

#include "core/level.h"
#include "core/level_registry.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/time.h"
#include "levels/Level61/Level61.h"

namespace everyfix {

void Level61Ball::start() {
  initialPos = object().position();
  totalTap = 0;
  showCount();
}

void Level61Ball::showCount() {
  if (tapText) tapText->setText(Level61::counterLabel(totalTap));
}

void Level61Ball::wait() {
  if (!rb) return;
  rb->setGravityScale(0);
  rb->setBodyType(ef::BodyType::Static);
}

bool Level61Ball::waiting() const { return rb && rb->bodyType() == ef::BodyType::Static; }

void Level61Ball::release() {
  // Only a waiting ball is let go, so repeated calls during play change nothing.
  if (!rb || !waiting() || !_script || !_script->is_dragable) return;
  rb->setBodyType(ef::BodyType::Dynamic);
  rb->setGravityScale(1);
}

void Level61Ball::update() {
  // A static ball is skipped, so neither a waiting nor a winning one can count as dropped.
  if (!ballDropPos || waiting() || object().position().y >= ballDropPos->position().y) return;
  // Dropped: the run starts again at zero.
  object().setPosition(initialPos);
  if (rb) {
    // Clears the fall's speed so that the next release starts from rest.
    rb->setVelocity({});
    rb->setAngularVelocity(0);
  }
  object().setRotation(0);
  wait();
  totalTap = 0;
  showCount();
  if (levelFailSound && _script && !levelFailSound->isPlaying()) _script->playSound(levelFailSound);
}

void Level61Ball::onCollisionEnter(const ef::Collision& c) {
  if (!c.other || !c.other->object().compareTag("Racket") || !_script || !rb) return;
  if (waiting()) return;  // the run is over
  if (ballSound && !ballTapSounds.empty()) {
    // The upper bound of range is inclusive, hence the last index and not the size.
    const int last = static_cast<int>(ballTapSounds.size()) - 1;
    if (ef::AudioSource* pick = ballTapSounds[ef::Engine::current().random().range(0, last)])
      ballSound->setClip(pick->clip());
    _script->playSound(ballSound);
  }
  Level::vibrate(VibrationType::rigid);
  // A draw of 300 with a step of 0.02 s would give an impulse of 6.
  upForce = ef::Engine::current().random().range(290, 349);
  // The kick is a physics step's worth of upForce, whatever the drawn frame took.
  rb->addForce({0, static_cast<float>(upForce) * ef::Time::fixedDeltaTime()}, ef::ForceMode::Impulse);
  ++totalTap;
  showCount();
  if (totalTap >= _script->tapsNeeded()) {
    // Cleared before the level is told, so release refuses from here on and the final count stays
    // on show.
    _script->is_dragable = false;
    wait();
    _script->levelCleared();
  }
}

void Level61Ball::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("rb", rb);
  v.field("upForce", upForce);
  v.field("initialPos", initialPos);
  v.field("ballDropPos", ballDropPos);
  v.field("totalTap", totalTap);
  v.field("tapText", tapText);
  v.field("ballSound", ballSound);
  v.field("ballTapSounds", ballTapSounds);
  v.field("levelFailSound", levelFailSound);
}

EF_REGISTER_COMPONENT(Level61Ball);

}  // namespace everyfix
