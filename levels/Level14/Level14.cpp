/*
 * Runs the level's course around the candle play: picks the cake picture when the level is
 * enabled, then plays the ending once levelCleared() is called. The ending is a timed sequence
 * that finishes by marking the level cleared, and outside the simple arrangement it queues a
 * reset.
 */
#include "levels/Level14/Level14.h"

#include "core/level_registry.h"
#include "engine/fields.h"
#include "engine/tween.h"

namespace everyfix {

void Level14::onEnable() {
  // Once per visit: a restart builds the level afresh.
  if (designChosen_ || isSimple()) return;
  designChosen_ = true;
  ChangeCandles();
}

int Level14::ChangeCandles() {
  design_ = nextDesign(static_cast<int>(candles.size()));
  // A negative design must not reach the index below; the cake then keeps the picture it has.
  if (design_ < 0) return -1;
  if (cakeRend) cakeRend->sprite = candles[design_];
  return design_;
}

void Level14::levelCleared() {
  if (partyStarted_) return;
  partyStarted_ = true;
  startSequence(EndingAnim());
}

ef::Sequence Level14::EndingAnim() {
  co_await ef::wait(0.5);
  if (cakeParent) ef::tween::scale(cakeParent, ef::Vec2{cakeSettle, cakeSettle}, 1.0);
  if (banner) banner->setActive(true);
  co_await ef::wait(0.5);
  if (confetti) confetti->play();
  playSound(fireworkSound);
  playSound(birthdaySound);
  co_await ef::wait(5);
  // When the clear is refused the sequence stops here, so no reset is queued.
  if (!markCleared()) co_return;
  if (!isSimple()) invoke("ResetLevel", 0.5f, [this] { ResetLevel(); });
}

void Level14::fields(ef::FieldVisitor& v) {
  Level::fields(v);
  v.field("cakeParent", cakeParent);
  v.field("banner", banner);
  v.field("confetti", confetti);
  v.field("birthdaySound", birthdaySound);
  v.field("fireworkSound", fireworkSound);
  v.field("cakeRend", cakeRend);
  ef::spriteListField(v, "candles", candles);
  v.field("counter", counter);
  v.field("cakeSettle", cakeSettle);
}

EF_REGISTER_LEVEL(Level14);

}  // namespace everyfix
