/*
 * Builds a tween from a component's settings and plays it on request. The tween is made lazily and
 * paused, by `start` or by the first control call that needs one, and made anew once the previous
 * one is dead. Changed settings don't touch a live tween; `rebuild` replaces it.
 */
#include "engine/tween_animation.h"

#include "engine/fields.h"

namespace ef {

EF_REGISTER_COMPONENT(TweenAnimation);

Tween TweenAnimation::build() {
  Object* o = targetObject ? targetObject : gameObject();
  Tween t;
  switch (kind) {
    case Kind::Move: t = tween::move(o, endValue, duration); break;
    case Kind::LocalMove: t = tween::localMove(o, endValue, duration); break;
    case Kind::AnchorMove: t = tween::anchorMove(o, endValue, duration); break;
    case Kind::Rotate: t = tween::rotate(o, endFloat, duration); break;
    case Kind::LocalRotate: t = tween::localRotate(o, endFloat, duration); break;
    case Kind::Scale: t = tween::scale(o, endValue, duration); break;
    case Kind::Fade: t = tween::fade(o, endFloat, duration); break;
    case Kind::Color: t = tween::color(o, endColor, duration); break;
    case Kind::Fill: t = tween::fill(o, endFloat, duration); break;
    case Kind::ShakePosition:
      t = tween::shakePosition(o, duration, endValue, vibrato, randomness, fadeOut);
      break;
    case Kind::ShakeRotation:
      // Kinds share fields: shakes take their strength from `endValue`, here just its x.
      t = tween::shakeRotation(o, duration, endValue.x, vibrato, randomness, fadeOut);
      break;
    case Kind::Jump: t = tween::jump(o, endValue, endFloat, vibrato, duration); break;
  }
  bool shake = kind == Kind::ShakePosition || kind == Kind::ShakeRotation;
  if (!shake) t.ease(ease);  // shakes keep their linear travel unless the scene says otherwise
  else if (ease != Ease::OutQuad) t.ease(ease);
  t.delay(delay).loops(loops, loopType).relative(relative).speedBased(speedBased).autoKill(autoKill);
  // The tween may outlive the component, so the callback holds a `Ref` and checks it. The handler
  // is looked up when the tween completes, so one assigned after building still runs.
  Ref<TweenAnimation> self(this);
  t.onComplete([self] {
    if (self && self->onComplete) {
      auto fn = self->onComplete;
      fn();
    }
  });
  return t;
}

void TweenAnimation::ensure() {
  if (built_ && tween_.isActive()) return;
  built_ = true;
  tween_ = build();
  // Records are created playing; pausing here keeps start values unread until the tween is played.
  tween_.pause();
}

void TweenAnimation::start() {
  // Tests `built_` rather than the tween, so one already played and finished isn't built again.
  if (built_) return;  // a level got to it first
  ensure();
  if (autoPlay) tween_.play();
}

void TweenAnimation::play() {
  ensure();
  // A finished tween kept by `autoKill` off stays finished here; it needs `restart` or `rewind`.
  tween_.play();
}

void TweenAnimation::pause() {
  if (built_) tween_.pause();
}

void TweenAnimation::rewind() {
  ensure();
  tween_.rewind();
}

void TweenAnimation::restart() {
  ensure();
  tween_.restart();
}

void TweenAnimation::complete() {
  ensure();
  tween_.complete();
}

void TweenAnimation::kill() { tween_.kill(); }

void TweenAnimation::rebuild() {
  // Read before the kill, after which the handle always answers false.
  bool playing = tween_.isPlaying();
  tween_.kill();
  built_ = false;
  ensure();
  if (playing) tween_.play();
}

// `targetObject` may be another object that lives on, so the tween wouldn't end by itself.
void TweenAnimation::onDestroy() { tween_.kill(); }

void TweenAnimation::fields(FieldVisitor& v) {
  int k = static_cast<int>(kind);
  v.enumField("kind", k, {"Move", "LocalMove", "AnchorMove", "Rotate", "LocalRotate", "Scale",
                          "Fade", "Color", "Fill", "ShakePosition", "ShakeRotation", "Jump"});
  // Written back because the visitor may have changed the int.
  kind = static_cast<Kind>(k);
  v.field("targetObject", targetObject);
  v.field("endValue", endValue);
  v.field("endFloat", endFloat);
  v.field("endColor", endColor);
  v.field("duration", duration);
  v.field("delay", delay);
  int e = static_cast<int>(ease);
  v.enumField("ease", e, easeNames());
  ease = static_cast<Ease>(e);
  v.field("loops", loops);
  int lt = static_cast<int>(loopType);
  v.enumField("loopType", lt, {"Restart", "Yoyo", "Incremental"});
  loopType = static_cast<Loop>(lt);
  v.field("relative", relative);
  v.field("speedBased", speedBased);
  v.field("autoPlay", autoPlay);
  v.field("autoKill", autoKill);
  v.field("vibrato", vibrato);
  v.field("randomness", randomness);
  v.field("fadeOut", fadeOut);
}

}  // namespace ef
