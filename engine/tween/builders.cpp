// The tween kinds: each builder picks a driver and a target, the world does the rest.
#include "engine/component.h"
#include "engine/tween/drivers.h"

namespace ef::tween {

using namespace ef::detail;

namespace {

// Goes through current(), which adds the system on first use, so even a count or a killAll here
// can create it.
TweenWorld& world() { return TweenSystem::current().world(); }

// The world takes the driver; the caller gets only the id, never a pointer to the record. A null
// target leaves the tween tied to no object.
Tween make(std::unique_ptr<TweenDriver> d, double duration, Object* target) {
  return Tween(world().create(std::move(d), duration, target).id);
}

/// Tweens of a value living on a component: dies with the component and with its object.
Tween makeOn(std::unique_ptr<TweenDriver> d, double duration, const void* iface, Component* comp) {
  // Null comes from the Object forms when the component is missing. The driver is dropped here,
  // before its getter or setter can run on the null pointer.
  if (!iface) {
    Engine::warn("Tween: no target");
    return {};
  }
  TweenRec& r = world().create(std::move(d), duration, comp ? comp->gameObject() : nullptr);
  // Watching the object alone is not enough: the driver holds a raw pointer to the component's
  // value, so the component is watched as well. A value that is not on a component gets neither
  // watch.
  if (comp) {
    r.extra = comp->life().watch();
    r.hasExtra = true;
  }
  return Tween(r.id);
}

// Get and Set are Object member function pointers. The lambdas capture `o` raw, which holds
// because `o` is also the tween's target and the tween dies with it. An axis of -1 drives both
// coordinates, 0 only x, 1 only y.
template <class Get, class Set>
Tween vec(Object* o, Vec2 to, int axis, double duration, Get get, Set set) {
  if (!o) {
    Engine::warn("Tween: no target");
    return {};
  }
  auto d = std::make_unique<VecDriver>();
  d->get = [o, get] { return (o->*get)(); };
  d->set = [o, set](Vec2 v) { (o->*set)(v); };
  d->to = to;
  d->axis = axis;
  return make(std::move(d), duration, o);
}

Tween rot(Object* o, float deg, double duration, bool local) {
  if (!o) {
    Engine::warn("Tween: no target");
    return {};
  }
  auto d = std::make_unique<FloatDriver>();
  // Marks the value as degrees, so begin() may wrap the change instead of taking the plain
  // difference.
  d->angle = true;
  if (local) {
    d->get = [o] { return o->localRotation(); };
    d->set = [o](float v) { o->setLocalRotation(v); };
  } else {
    d->get = [o] { return o->rotation(); };
    d->set = [o](float v) { o->setRotation(v); };
  }
  d->to = deg;
  return make(std::move(d), duration, o);
}

// A cross cast from the interface to a sibling base; null when the implementer is not a component,
// or when `p` is null, which makeOn then reports.
template <class T>
Component* asComponent(T* p) { return dynamic_cast<Component*>(p); }

// Replaces a shake of the same kind on the same object, passing its rest value on to the new one.
// Position and rotation shakes are separate kinds and can run together.
Tween shake(Object* o, double duration, Vec2 strength, int vibrato, float randomness, bool fadeOut,
            bool rotation) {
  if (!o) {
    Engine::warn("Tween: no target");
    return {};
  }
  auto d = std::make_unique<ShakeDriver>();
  d->obj = o;
  d->rotation = rotation;
  d->strength = strength;
  d->vibrato = vibrato;
  d->randomness = randomness;
  d->fadeOut = fadeOut;
  // Shakes restarted every frame must keep shaking around the same rest value, not creep away
  // from wherever the last one had pushed the object.
  TweenRec* old = world().findIf([&](const TweenRec& r) {
    // Gives null for other drivers and for records without one, such as delayed calls and
    // sequences.
    auto* s = dynamic_cast<ShakeDriver*>(r.driver.get());
    return s && s->obj == o && s->rotation == rotation && r.target.get() == o;
  });
  if (old) {
    auto* s = static_cast<ShakeDriver*>(old->driver.get());
    // A started shake has its rest value, read in begin() or inherited. It is copied before the
    // kill, which is the last use of the old record. With hasRest set, the new begin() skips
    // reading the displaced object.
    if (old->started) {
      d->hasRest = true;
      d->restPos = s->restPos;
      d->restAngle = s->restAngle;
    }
    world().kill(*old, false);
  }
  Tween t = make(std::move(d), duration, o);
  // Linear gives each kick an equal share of the duration.
  t.ease(Ease::Linear);
  return t;
}

}  // namespace

Tween move(Object* o, Vec2 to, double d) { return vec(o, to, -1, d, &Object::position, &Object::setPosition); }
// The 0 for y is only a filler: axis 0 makes the driver drop that part of the change and write
// back the y it finds, so moveX and moveY can run side by side.
Tween moveX(Object* o, float x, double d) { return vec(o, {x, 0}, 0, d, &Object::position, &Object::setPosition); }
Tween moveY(Object* o, float y, double d) { return vec(o, {0, y}, 1, d, &Object::position, &Object::setPosition); }
Tween localMove(Object* o, Vec2 to, double d) {
  return vec(o, to, -1, d, &Object::localPosition, &Object::setLocalPosition);
}
Tween localMoveX(Object* o, float x, double d) {
  return vec(o, {x, 0}, 0, d, &Object::localPosition, &Object::setLocalPosition);
}
Tween localMoveY(Object* o, float y, double d) {
  return vec(o, {0, y}, 1, d, &Object::localPosition, &Object::setLocalPosition);
}
Tween anchorMove(Object* o, Vec2 to, double d) {
  return vec(o, to, -1, d, &Object::anchoredPosition, &Object::setAnchoredPosition);
}
Tween anchorMoveX(Object* o, float x, double d) {
  return vec(o, {x, 0}, 0, d, &Object::anchoredPosition, &Object::setAnchoredPosition);
}
Tween anchorMoveY(Object* o, float y, double d) {
  return vec(o, {0, y}, 1, d, &Object::anchoredPosition, &Object::setAnchoredPosition);
}

Tween rotate(Object* o, float deg, double d) { return rot(o, deg, d, false); }
Tween localRotate(Object* o, float deg, double d) { return rot(o, deg, d, true); }

Tween scale(Object* o, Vec2 to, double d) {
  return vec(o, to, -1, d, &Object::localScale, &Object::setLocalScale);
}
Tween scale(Object* o, float uniform, double d) { return scale(o, Vec2{uniform, uniform}, d); }
Tween scaleX(Object* o, float x, double d) {
  return vec(o, {x, 0}, 0, d, &Object::localScale, &Object::setLocalScale);
}
Tween scaleY(Object* o, float y, double d) {
  return vec(o, {0, y}, 1, d, &Object::localScale, &Object::setLocalScale);
}

Tween fade(HasColor* c, float alpha, double duration) {
  auto d = std::make_unique<FloatDriver>();
  d->get = [c] { return c->color().a; };
  d->set = [c](float a) {
    // The colour is read afresh on each write so that red, green and blue changed elsewhere
    // meanwhile survive.
    Color col = c->color();
    col.a = a;
    c->setColor(col);
  };
  d->to = alpha;
  return makeOn(std::move(d), duration, c, asComponent(c));
}
Tween fade(HasVolume* v, float volume, double duration) {
  auto d = std::make_unique<FloatDriver>();
  d->get = [v] { return v->volume(); };
  d->set = [v](float x) { v->setVolume(x); };
  d->to = volume;
  return makeOn(std::move(d), duration, v, asComponent(v));
}
Tween fade(Object* o, float alpha, double duration) {
  // The conditional has type HasColor*, which selects the overload above even for a null object;
  // makeOn then warns and returns an empty handle.
  return fade(o ? o->getComponent<HasColor>() : nullptr, alpha, duration);
}
Tween color(HasColor* c, Color to, double duration) {
  auto d = std::make_unique<ColorDriver>();
  d->target = c;
  d->to = to;
  return makeOn(std::move(d), duration, c, asComponent(c));
}
Tween color(Object* o, Color to, double duration) {
  return color(o ? o->getComponent<HasColor>() : nullptr, to, duration);
}
Tween fill(HasFill* f, float amount, double duration) {
  auto d = std::make_unique<FloatDriver>();
  d->get = [f] { return f->fillAmount(); };
  d->set = [f](float x) { f->setFillAmount(x); };
  d->to = amount;
  return makeOn(std::move(d), duration, f, asComponent(f));
}
Tween fill(Object* o, float amount, double duration) {
  return fill(o ? o->getComponent<HasFill>() : nullptr, amount, duration);
}

static Tween jumpImpl(Object* o, Vec2 to, float power, int jumps, double duration, bool local) {
  if (!o) {
    Engine::warn("Tween: no target");
    return {};
  }
  auto d = std::make_unique<JumpDriver>();
  d->obj = o;
  d->local = local;
  d->to = to;
  d->power = power;
  d->jumps = jumps;
  return make(std::move(d), duration, o);
}
Tween jump(Object* o, Vec2 to, float power, int jumps, double duration) {
  return jumpImpl(o, to, power, jumps, duration, false);
}
Tween localJump(Object* o, Vec2 to, float power, int jumps, double duration) {
  return jumpImpl(o, to, power, jumps, duration, true);
}

Tween shakePosition(Object* o, double duration, Vec2 strength, int vibrato, float randomness,
                    bool fadeOut) {
  return shake(o, duration, strength, vibrato, randomness, fadeOut, false);
}
Tween shakeRotation(Object* o, double duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
  // A rotation shake reads only strength.x.
  return shake(o, duration, {strength, 0}, vibrato, randomness, fadeOut, true);
}

Tween path(Object* o, std::vector<Vec2> points, double duration, int resolution) {
  if (!o) {
    Engine::warn("Tween: no target");
    return {};
  }
  auto d = std::make_unique<PathDriver>();
  d->obj = o;
  d->points = std::move(points);
  d->resolution = resolution;
  Tween t = make(std::move(d), duration, o);
  // The driver turns the eased fraction into a share of the path's length, so a linear ease is
  // what gives constant speed.
  t.ease(Ease::Linear);
  return t;
}

// No target is passed, so nothing here watches what the two functions capture.
Tween to(std::function<float()> get, std::function<void(float)> set, float end, double duration) {
  auto d = std::make_unique<FloatDriver>();
  d->get = std::move(get);
  d->set = std::move(set);
  d->to = end;
  return make(std::move(d), duration, nullptr);
}
Tween to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, double duration) {
  auto d = std::make_unique<VecDriver>();
  d->get = std::move(get);
  d->set = std::move(set);
  d->to = end;
  return make(std::move(d), duration, nullptr);
}

Tween delayedCall(double seconds, std::function<void()> fn) {
  // No driver and no duration: the whole wait is the delay, and after it the tween has nothing
  // left to do but complete and run `fn`.
  Tween t = make(nullptr, 0, nullptr);
  t.delay(seconds).ease(Ease::Linear).onComplete(std::move(fn));
  return t;
}

TweenSequence sequence() {
  // Starts empty, with no driver and a zero duration; isSequence is set before the handle goes
  // out, so it is in place for the first append.
  TweenRec& r = world().create(nullptr, 0, nullptr);
  r.isSequence = true;
  r.ease = Ease::Linear;
  return TweenSequence(r.id);
}

int killAll(Object* o, bool complete) { return world().killAll(o, complete); }
int activeCount() { return world().activeCount(); }
int countOf(Object* o) { return world().countOf(o); }

}  // namespace ef::tween
