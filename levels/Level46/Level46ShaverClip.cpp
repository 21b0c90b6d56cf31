/*
 * Cuts tufts on contact and ends the shearing. A contact switches the tuft's collider off, throws
 * the tuft and raises the count; once the count reaches the size of the wool list, the tufts left
 * are swept off and the level is told. An enabled box collider is the shared mark of a tuft still
 * on the sheep.
 */
#include "levels/Level46/Level46ShaverClip.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "levels/Level46/Level46.h"
#include "levels/Level46/Level46Wool.h"

namespace everyfix {

namespace {
ef::BoxCollider* boxOf(ef::Object* o) { return o ? o->getComponent<ef::BoxCollider>() : nullptr; }
}  // namespace

void Level46ShaverClip::onTriggerEnter(ef::Collider& other) {
  if (!other.enabled() || !other.object().compareTag(kWoolTag)) return;
  ef::Object& tuft = other.object();
  if (auto* w = tuft.getComponent<Level46Wool>()) ++w->count;
  other.setEnabled(false);
  WoolMovement(tuft);
  bleat();
}

void Level46ShaverClip::WoolMovement(ef::Object& g) {
  ef::Random& random = ef::Engine::current().random();
  // Without a marker, the tuft's own x stands in for that bound.
  const float lo = minX ? minX->position().x : g.position().x;
  const float hi = maxX ? maxX->position().x : g.position().x;
  const float headY = object().position().y;
  // Both pairs are sorted, since the markers may stand either way round and the head above or
  // below kTopY: a head at -2 gives a landing y between -2 and 1.25.
  const ef::Vec2 landing{random.range(std::min(lo, hi), std::max(lo, hi)),
                         random.range(std::min(headY, kTopY), std::max(headY, kTopY))};
  ef::Object* t = &g;
  const float fallY = random.range(-12.0f, -10.0f);
  // The fall waits for the jump to end, since both move the tuft's y. The lambda runs after this
  // method returns, so it holds copies.
  ef::tween::jump(t, landing, 2, 1, random.range(0.25f, 0.5f)).ease(ef::Ease::Linear).onComplete([t, fallY] {
    ef::tween::moveY(t, fallY, 2).ease(ef::Ease::Linear);
  });
  ef::tween::rotate(t, random.range(-360.0f, 360.0f), 3);
  ++numberOfRemovedWool;
  if (numberOfRemovedWool >= static_cast<int>(wool.size())) WoolRemoved();
}

void Level46ShaverClip::WoolRemoved() {
  if (removed_) return;
  removed_ = true;
  ef::Random& random = ef::Engine::current().random();
  for (ef::Object* tuft : wool) {
    ef::BoxCollider* box = boxOf(tuft);
    if (!box || !box->enabled()) continue;
    box->setEnabled(false);
    ef::tween::moveY(tuft, random.range(-12.0f, -10.0f), 2);
    ef::tween::rotate(tuft, random.range(-360.0f, 360.0f), 3);
  }
  bleat();
  if (_script) _script->levelCleared();
}

void Level46ShaverClip::bleat() {
  if (!sheepSound || sheepSound->isPlaying() || !_script) return;
  _script->playSound(sheepSound);
}

void Level46ShaverClip::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("wool", wool);
  v.field("numberOfRemovedWool", numberOfRemovedWool);
  v.field("sheepSound", sheepSound);
  v.field("minX", minX);
  v.field("maxX", maxX);
}

EF_REGISTER_COMPONENT(Level46ShaverClip);

}  // namespace everyfix
