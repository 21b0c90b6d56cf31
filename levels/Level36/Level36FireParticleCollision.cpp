/*
 * Turns trigger contact between the jet and flames into shrinking, regrowth and finally the
 * level's ending. Enter and stay hold a flame back, exit lets it regrow, and all three go through
 * `burningFlame()`, which filters out flames already out. `water()` passes a flame that is small
 * enough to `putOut()`, which counts it in the level and calls `celebrate()` when the count
 * reaches the number of burning windows.
 */
#include "levels/Level36/Level36FireParticleCollision.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "levels/Level36/Level36.h"
#include "levels/Level36/Level36Fire.h"
#include "levels/Level36/Level36_Window.h"

namespace everyfix {

void Level36FireParticleCollision::start() {
  if (_script) _script->playSound(sirenSound);
}

// The tag sits on the flame object but the component on its first child, hence the step down. An
// object already being destroyed gives null.
Level36Fire* Level36FireParticleCollision::burningFlame(ef::Collider& fire) {
  ef::Object* o = fire.gameObject();
  if (!o || o->destroying() || !o->compareTag("Fire")) return nullptr;
  ef::Object* picture = o->child(0);
  auto* flame = picture ? picture->getComponent<Level36Fire>() : nullptr;
  return flame && !flame->out() ? flame : nullptr;
}

void Level36FireParticleCollision::onTriggerEnter(ef::Collider& other) {
  if (Level36Fire* flame = burningFlame(other)) flame->holdBack();
}

void Level36FireParticleCollision::onTriggerStay(ef::Collider& other) { water(other, ef::Time::deltaTime()); }

void Level36FireParticleCollision::onTriggerExit(ef::Collider& other) {
  Level36Fire* flame = burningFlame(other);
  if (!flame) return;
  initialsize = other.object().localScale();
  flame->regrow();
}

void Level36FireParticleCollision::water(ef::Collider& fire, float dt) {
  Level36Fire* flame = burningFlame(fire);
  if (!flame) return;
  flame->holdBack();
  ef::Object& o = fire.object();
  // The draw gives 0, 1 or 2, so one step in three shrinks the flame.
  if (ef::Engine::current().random().range(0, 2) == 1) {
    // A 0.01 s step takes off 0.01 and a 0.04 s step 0.04, keeping the rate per second equal.
    const float step = kShrinkStep * dt / kTunedStep;
    OldScale = o.localScale();
    o.setLocalScale(OldScale - ef::Vec2{step, step});
  }
  // Checked even when nothing shrank this step, so a flame already at 0.2 goes out.
  if (o.localScale().y <= kOutScale) putOut(*flame);
}

void Level36FireParticleCollision::putOut(Level36Fire& flame) {
  flame.putOut();
  if (ef::Object* o = flame.flameObject()) o->scene().destroy(o);
  if (!_script) return;
  ++_script->count;
  // Each flame is counted once, so equality is met when the last one goes.
  if (_script->count == static_cast<int>(_script->curFireWindows.size())) celebrate();
}

void Level36FireParticleCollision::celebrate() {
  Level36& level = *_script;
  if (level.clearing() || level.ended()) return;
  level.isDragWaterGun = false;
  if (level.waterSpray) level.waterSpray->stop();
  if (level.waterGunSound) level.waterGunSound->stop();
  ef::Random& random = ef::Engine::current().random();
  for (ef::Object* w : level.curFireWindows) {
    auto* window = w ? w->getComponent<Level36_Window>() : nullptr;
    ef::Object* monkey = window ? window->monkey : nullptr;
    if (!monkey || !MonkeysTopPos) continue;
    // Without `MonkeysJump` the jump height equals the sill height, and the monkeys stay still
    // after climbing.
    const float jumpY = MonkeysJump ? MonkeysJump->localPosition().y : MonkeysTopPos->localPosition().y;
    ef::tween::localMoveY(monkey, MonkeysTopPos->localPosition().y, random.range(0.5f, 0.8f))
        .ease(ef::Ease::Linear)
        .onComplete([this, monkey, jumpY] {
          // Climbs take different times; monkeys arriving while the cheer plays do not start it
          // again.
          if (MonkeySound && !MonkeySound->isPlaying() && _script) _script->playSound(MonkeySound);
          ef::tween::localMoveY(monkey, jumpY, 0.5).delay(0.5).loops(-1, ef::Loop::Yoyo);
        });
  }
  if (sirenSound) sirenSound->stop();
  level.levelCleared();
}

void Level36FireParticleCollision::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("initialsize", initialsize);
  v.field("OldScale", OldScale);
  v.field("sirenSound", sirenSound);
  v.field("MonkeySound", MonkeySound);
  v.field("MonkeysTopPos", MonkeysTopPos);
  v.field("MonkeysJump", MonkeysJump);
}

EF_REGISTER_COMPONENT(Level36FireParticleCollision);

}  // namespace everyfix
