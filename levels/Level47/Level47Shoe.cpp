#include "levels/Level47/Level47Shoe.h"

#include <algorithm>
#include <cmath>

#include "core/level.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/Level47/Level47.h"
#include "levels/Level47/Level47Cans.h"

namespace everyfix {

void Level47Shoe::update() {
  ef::Object* can = can_.get();
  if (!can) Can = nullptr;  // destroyed after its crush
  if (!_script || !_script->isShoeMoving || !is_interacted || !can) return;
  if (can->localScale().y < initialScale.y * minSquash) return;
  // The sole is the shoe's origin; the can's origin is the middle of its bottom.
  const float room = object().position().y - can->position().y;
  const float fraction = std::clamp(room / canHeight, minSquash, 1.0f);
  can->setLocalScale({initialScale.x, initialScale.y * fraction});
  if (Can2 && !Can2->isPlaying()) _script->playSound(Can2);
}

void Level47Shoe::touchCan(ef::Object& can) {
  Level::vibrate(VibrationType::rigid);
  is_interacted = true;
  Can = &can;
  can_ = &can;
  if (auto* sprite = can.getComponent<ef::SpriteRenderer>()) sprite->setEnabled(false);
  if (_script) _script->playSound(Can1);
  if (auto* c = can.getComponent<Level47Cans>(); c && c->BrokeCan) c->BrokeCan->setActive(true);
  initialScale = can.localScale();
}

void Level47Shoe::stompEnded() {
  is_interacted = false;
  ef::Object* can = can_.get();
  auto* c = can ? can->getComponent<Level47Cans>() : nullptr;
  if (!c || c->isCrushed) return;
  if (auto* sprite = can->getComponent<ef::SpriteRenderer>()) sprite->setEnabled(true);
  if (c->BrokeCan) c->BrokeCan->setActive(false);
  can->setLocalScale(initialScale);
  can_ = nullptr;
  Can = nullptr;
}

void Level47Shoe::onTriggerEnter(ef::Collider& other) {
  if (!_script) return;
  ef::Object& o = *other.gameObject();
  if (o.compareTag("Cans") && _script->isShoeMoving) {
    if (auto* c = o.getComponent<Level47Cans>(); c && !c->isCrushed) touchCan(o);
  }
  if (o.compareTag("DotLine")) onLine_ = true;
  // The can and the line may reach the sole in the same step, in either order (the shoe's box is
  // switched back on over both when a can is let go under a lowered shoe): a touched can with the
  // sole already on the line is crushed as well.
  if (is_interacted && onLine_ && (o.compareTag("DotLine") || o.compareTag("Cans"))) crush();
}

void Level47Shoe::crush() {
  ef::Object* can = can_.get();
  auto* c = can ? can->getComponent<Level47Cans>() : nullptr;
  if (!c || c->isCrushed) return;
  Level::vibrate(VibrationType::rigid);
  c->is_dragable = false;
  c->isCrushed = true;
  // The crumpling picture gives way to the flat can.
  ef::Object* flat = nullptr;
  if (c->BrokeCan) {
    if (auto* sprite = c->BrokeCan->getComponent<ef::SpriteRenderer>()) sprite->setEnabled(false);
    if (c->BrokeCan->childCount() > 0) {
      flat = c->BrokeCan->child(0);
      flat->setActive(true);
    }
  }
  ef::Random& random = ef::Engine::current().random();
  ef::tween::rotate(can, random.range(-90.0f, 90.0f), 0.5);
  if (auto* box = can->getComponent<ef::BoxCollider>()) {
    box->setSize(_script->crushedBoxSize);
    box->setOffset(_script->crushedBoxOffset);
  }
  c->setLinePassable(true);
  ef::Object* line = DotLine;
  ef::Ref<ef::Object> lineRef(line);
  invoke("CloseLine", lineOpenTime, [lineRef] {
    if (ef::Object* l = lineRef.get())
      if (auto* box = l->getComponent<ef::BoxCollider>()) box->setTrigger(false);
  });
  _script->playSound(CanDrop);
  _script->onDotedLine = false;
  ++_script->count;
  if (flat)
    if (auto* sprite = flat->getComponent<ef::SpriteRenderer>())
      ef::tween::fade(static_cast<ef::HasColor*>(sprite), 0.0f, 2.0).delay(1.0).target(flat);
  c->DestroyMe();
  _script->ReSpawnWithTime(_script->respawnDelay);
}

void Level47Shoe::onTriggerExit(ef::Collider& other) {
  is_interacted = false;
  if (other.gameObject()->compareTag("DotLine")) onLine_ = false;
}

void Level47Shoe::fields(ef::FieldVisitor& v) {
  v.field("_script", _script);
  v.field("is_interacted", is_interacted);
  v.field("Can", Can);
  v.field("initialScale", initialScale);
  v.field("DotLine", DotLine);
  v.field("Can1", Can1);
  v.field("Can2", Can2);
  v.field("CanDrop", CanDrop);
  v.field("canHeight", canHeight);
  v.field("minSquash", minSquash);
  v.field("lineOpenTime", lineOpenTime);
}

EF_REGISTER_COMPONENT(Level47Shoe);

}  // namespace everyfix
