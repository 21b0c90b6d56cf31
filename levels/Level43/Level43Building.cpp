#include "levels/Level43/Level43Building.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/numbers.h"
#include "engine/scene.h"
#include "levels/Level43/Level43.h"

namespace everyfix {

namespace {
// Degrees into −180..180, as the tilt's limits are read.
float level43Signed(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
}  // namespace

float Level43Building::uprightZ() const { return ef::quaternionZ(object().localRotation()); }

bool Level43Building::isUpright() const { return std::fabs(uprightZ()) < kUprightQuaternionZ; }

void Level43Building::start() {
  // The turn is the family's rate drag: a finger right of the middle (positive x) turns clockwise.
  angle = ef::DragAngle::FingerRate;
  angleUnit = ef::DragAngleUnit::WorldUnit;
  rateOriginX = 0;
  degreesPerUnit = -rotationSpeed;
  is_allowed_to_return = false;
  DragSpeed = 1;
  if (minXBound && MaxXBound) {
    clampAngle = true;
    angleMin = minXBound->anchoredPosition().x;
    angleMax = MaxXBound->anchoredPosition().x;
  }
  Draggable::start();
  if (clouds && MaxXPos) {
    // The first drift starts where the clouds stand; every later one from the x of minXPos.
    driftClouds(clouds->position().x);
  }
}

void Level43Building::driftClouds(float fromX) {
  if (!clouds || !MaxXPos) return;
  ef::Vec2 p = clouds->position();
  p.x = fromX;
  clouds->setPosition(p);
  ef::tween::moveX(clouds, MaxXPos->position().x, kCloudDrift)
      .ease(ef::Ease::Linear)
      .onComplete([this] { driftClouds(minXPos ? minXPos->position().x : clouds->position().x); });
}

void Level43Building::onPointerDown(const ef::PointerEvent& e) {
  if (!isDragable) return;
  Draggable::onPointerDown(e);
  if (!isDragging()) return;
  Level::vibrate(VibrationType::rigid, true);
}

void Level43Building::onPointerDrag(const ef::PointerEvent& e) {
  if (!isDragable || !isDragging()) return;
  if (!levelComplete) {
    object().setLocalRotation(level43Signed(object().localRotation()));
    Draggable::onPointerDrag(e);  // the turn, then ActionMoveEvent
  } else {
    ActionMoveEvent();
  }
  if (!Level::canPlaySounds() || levelComplete) return;
  startGrind();
  if (isUpright() && canPlayBeep && pointSmoothBeepSound && !pointSmoothBeepSound->isPlaying()) {
    if (_script) _script->playSound(pointSmoothBeepSound);
    canPlayBeep = false;
  }
}

void Level43Building::onPointerUp(const ef::PointerEvent& e) {
  if (!isDragable || !isDragging()) {
    Draggable::onPointerUp(e);
    return;
  }
  canPlayBeep = true;
  Level::stopVibration();
  if (!levelComplete) {
    fadeOutGrind();
    if (isUpright()) lockStraight();
  }
  Draggable::onPointerUp(e);  // ActionUpEvent
}

void Level43Building::startGrind() {
  if (!towerMoveSound || towerMoveSound->isPlaying()) return;
  grindFade_.kill();
  towerMoveSound->setLoop(true);
  towerMoveSound->setVolume(0);
  towerMoveSound->play();
  grindFade_ = ef::tween::fade(towerMoveSound, 1, kSoundFade).ease(ef::Ease::Linear);
}

// The grind stops once it has faded: left playing silently, the next press would find it
// "playing" and never start it again.
void Level43Building::fadeOutGrind() {
  if (!towerMoveSound) return;
  towerMoveSound->setLoop(false);
  grindFade_.kill();
  ef::AudioSource* src = towerMoveSound;
  grindFade_ = ef::tween::fade(src, 0, kSoundFade).ease(ef::Ease::Linear).onComplete([src] { src->stop(); });
}

void Level43Building::lockStraight() {
  object().setLocalRotation(0);
  levelComplete = true;
  if (_script) _script->levelCleared();
  if (towerMoveSound) {
    // Silence the grind at once and bring the source back up for the flag's sound.
    grindFade_.kill();
    towerMoveSound->stop();
    grindFade_ = ef::tween::fade(towerMoveSound, 1, kSoundFade).ease(ef::Ease::Linear);
  }
  Level::vibrate(VibrationType::success);
  if (!flag || !flagPoss) return;
  ef::tween::localMoveY(flag, flagPoss->localPosition().y, kFlagRise).ease(ef::Ease::Linear).onComplete([this] {
    if (!towerMoveSound || flagSound.empty() || !Level::canPlaySounds()) return;
    if (auto* audio = ef::Engine::current().system<ef::AudioSystem>()) {
      towerMoveSound->setLoop(false);
      towerMoveSound->setClip(audio->clips().load(flagSound));
      towerMoveSound->play();
    }
  });
}

void Level43Building::onDisable() {
  // A design hidden mid-hold (a restart) leaves no grind behind.
  grindFade_.kill();
  if (towerMoveSound && isDragging()) towerMoveSound->stop();
}

void Level43Building::fields(ef::FieldVisitor& v) {
  Draggable::fields(v);
  v.field("_script", _script);
  v.field("rotationSpeed", rotationSpeed);
  v.field("levelComplete", levelComplete);
  v.field("flag", flag);
  v.field("flagPoss", flagPoss);
  v.field("clouds", clouds);
  v.field("minXPos", minXPos);
  v.field("MaxXPos", MaxXPos);
  v.field("minXBound", minXBound);
  v.field("MaxXBound", MaxXBound);
  v.field("towerMoveSound", towerMoveSound);
  v.field("flagSound", flagSound);
  v.field("isDragable", isDragable);
  v.field("pointSmoothBeepSound", pointSmoothBeepSound);
  v.field("canPlayBeep", canPlayBeep);
}

EF_REGISTER_COMPONENT(Level43Building);

}  // namespace everyfix
