// Writing clip values onto objects: binding tracks to properties, the per-frame pose, restores.
#include <cmath>

#include "engine/animator/binding.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_graphics.h"

namespace ef {

namespace {

bool usesComponent(TrackKind k) {
  return k == TrackKind::Color || k == TrackKind::Alpha || k == TrackKind::Fill || k == TrackKind::Picture;
}

// The tolerance is 1e-7 up to magnitude 1 and grows with `a` beyond that: at 1000 it is 1e-4,
// enough to absorb a float rounding step. The exact test comes first because equal infinities
// would subtract to NaN.
bool same(float a, float b) { return a == b || std::fabs(a - b) <= 1e-7f * std::max(1.0f, std::fabs(a)); }

template <class I>
I* findInterface(Object& o, Ref<Component>& owner) {
  for (auto& c : o.components())
    if (auto* i = dynamic_cast<I*>(c.get())) {
      owner = c.get();
      return i;
    }
  return nullptr;
}

}  // namespace

// Always returns a binding, complete or not: a missing object leaves `target` empty and a missing
// component leaves the pointers null, which valid() then detects.
Animator::Binding Animator::resolve(Object& root, const Track& t) {
  Animator::Binding b;
  b.track = &t;
  Object* target = t.path.empty() ? &root : root.find(t.path);
  if (!target) return b;
  b.target = target;
  if (t.kind == TrackKind::Fill) {
    b.fill = findInterface<HasFill>(*target, b.colorOwner);
  } else if (t.kind == TrackKind::Picture) {
    // A SpriteRenderer takes precedence over an Image on the same object, so at most one of the
    // two pointers is set.
    if ((b.sprite = target->getComponent<SpriteRenderer>())) b.colorOwner = b.sprite;
    else if ((b.image = target->getComponent<Image>())) b.colorOwner = b.image;
  } else if (usesComponent(t.kind)) {
    b.color = findInterface<HasColor>(*target, b.colorOwner);
  }
  return b;
}

// Must be checked before read() or write(), which dereference without testing. Objects and
// components can go away after binding, so applyPose() asks again for each binding it writes.
bool Animator::Binding::valid() const {
  if (!target) return false;
  if (!usesComponent(track->kind)) return true;
  return static_cast<bool>(colorOwner) && (color || fill || sprite || image);
}

SpriteHandle Animator::Binding::picture() const { return sprite ? sprite->sprite : image ? image->sprite : nullptr; }

void Animator::Binding::showPicture(const SpriteHandle& s) {
  if (picture() == s) return;
  if (sprite) sprite->setSprite(s);
  else if (image) image->sprite = s;
}

// Pictures are put back by handle, since read() gives only -1 for them and write() ignores
// negative keys.
void Animator::Restore::putBack() {
  if (kind == TrackKind::Picture) binding.showPicture(picture);
  else binding.write(value);
}

Track::Value Animator::Binding::read() const {
  Object& o = *target;
  switch (track->kind) {
    case TrackKind::LocalPosition: return {o.localPosition().x, o.localPosition().y, 0, 0};
    case TrackKind::LocalRotation: return {o.localRotation(), 0, 0, 0};
    case TrackKind::LocalScale: return {o.localScale().x, o.localScale().y, 0, 0};
    case TrackKind::AnchoredPosition: return {o.anchoredPosition().x, o.anchoredPosition().y, 0, 0};
    case TrackKind::Color: { Color c = color->color(); return {c.r, c.g, c.b, c.a}; }
    case TrackKind::Alpha: return {color->color().a, 0, 0, 0};
    case TrackKind::Fill: return {fill->fillAmount(), 0, 0, 0};
    case TrackKind::Active: return {o.activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
    case TrackKind::Float: return {track->get ? track->get(o) : 0.0f, 0, 0, 0};
    // These kinds have no value to read back; -1 stands for no key.
    case TrackKind::Discrete:
    case TrackKind::Picture: return {-1, 0, 0, 0};
  }
  return {};
}

// Most kinds compare with the current value first, so an unchanged pose calls no setters. Discrete
// and Picture compare key numbers with `lastKey` instead.
void Animator::Binding::write(const Track::Value& v) {
  Object& o = *target;
  switch (track->kind) {
    case TrackKind::LocalPosition: {
      Vec2 p = o.localPosition();
      if (same(p.x, v[0]) && same(p.y, v[1])) break;
      // The body is moved in world space while the track holds local values, hence the conversion
      // through the parent. The rotation case does the same by adding: a parent at 30 degrees and
      // a key of 15 give 45.
      if (Rigidbody* rb = body.get()) rb->movePosition(o.parent() ? o.parent()->transformPoint({v[0], v[1]}) : Vec2{v[0], v[1]});
      else o.setLocalPosition({v[0], v[1]});
      break;
    }
    case TrackKind::LocalRotation:
      if (same(o.localRotation(), v[0])) break;
      if (Rigidbody* rb = body.get()) rb->moveRotation(o.parent() ? o.parent()->rotation() + v[0] : v[0]);
      else o.setLocalRotation(v[0]);
      break;
    case TrackKind::LocalScale: {
      Vec2 s = o.localScale();
      if (!same(s.x, v[0]) || !same(s.y, v[1])) o.setLocalScale({v[0], v[1]});
      break;
    }
    case TrackKind::AnchoredPosition: {
      Vec2 p = o.anchoredPosition();
      if (!same(p.x, v[0]) || !same(p.y, v[1])) o.setAnchoredPosition({v[0], v[1]});
      break;
    }
    case TrackKind::Color: {
      Color c{v[0], v[1], v[2], v[3]};
      if (!(color->color() == c)) color->setColor(c);
      break;
    }
    case TrackKind::Alpha: {
      // Only the alpha is replaced, so red, green and blue keep whatever was set elsewhere.
      Color c = color->color();
      if (!same(c.a, v[0])) { c.a = v[0]; color->setColor(c); }
      break;
    }
    case TrackKind::Fill:
      if (!same(fill->fillAmount(), v[0])) fill->setFillAmount(v[0]);
      break;
    case TrackKind::Active: {
      bool on = v[0] >= 0.5f;
      if (o.activeSelf() != on) o.setActive(on);
      break;
    }
    case TrackKind::Float:
      // Without a getter there is nothing to compare with, so the setter runs on every write.
      if (track->set && (!track->get || !same(track->get(o), v[0]))) track->set(o, v[0]);
      break;
    case TrackKind::Discrete: {
      int k = static_cast<int>(std::lround(v[0]));
      // The callback runs once when the key changes, not on every frame the key lasts.
      if (k != lastKey) {
        lastKey = k;
        if (track->onKey) track->onKey(o, k);
      }
      break;
    }
    case TrackKind::Picture: {
      int k = static_cast<int>(std::lround(v[0]));
      // An index outside the picture list leaves both the shown picture and `lastKey` as they
      // were.
      if (k == lastKey || k < 0 || k >= static_cast<int>(track->pictures.size())) break;
      lastKey = k;
      showPicture(TextureStore::instance().sprite(track->pictures[k]));
      break;
    }
  }
}

// Resolves the tracks of all states up front, not just the current one, so every original value is
// read before any state writes over it.
void Animator::bind() {
  bindings_.clear();
  covered_.clear();
  restores_.clear();
  bound_ = true;
  if (!controller_) return;
  // One restore per property (per track for custom setters), read before anything is written.
  auto restoreOf = [this](const Binding& b) -> int {
    const TrackKind k = b.track->kind;
    // Two states moving the same object share one restore. Custom tracks may reach different
    // properties through their own functions, so object and kind alone cannot identify them.
    const bool perTrack = k == TrackKind::Float || k == TrackKind::Discrete;
    for (size_t i = 0; i < restores_.size(); ++i) {
      auto& r = restores_[i];
      if (r.target == b.target.get() && r.kind == k && (!perTrack || r.track == b.track)) return static_cast<int>(i);
    }
    return -1;
  };
  for (auto& st : controller_->states()) {
    // A state without a clip still gets its empty list, which keeps `bindings_` indexed by state
    // number.
    auto& list = bindings_.emplace_back();
    if (!st.clip) continue;
    for (auto& t : st.clip->tracks()) {
      Binding b = resolve(object(), t);
      if (!b.valid()) reportUnbound(st.name, t, b);
      // The restore copies the binding before `body` is set below, which is why putting back
      // writes to the object directly.
      if (b.valid() && restoreOf(b) < 0) restores_.push_back({b.target, t.kind, &t, b, b.read(), b.picture()});
      // Restores teleport (a rebind puts things back at once); the pose moves the body.
      if (animatePhysics_ && (t.kind == TrackKind::LocalPosition || t.kind == TrackKind::LocalRotation) && b.target)
        if (auto* rb = b.target->getComponent<Rigidbody>(); rb && rb->bodyType() != BodyType::Static) b.body = rb;
      list.push_back(std::move(b));
    }
  }
  // A second pass, because the number of restores is known only once all states are bound. With
  // three restores, a state driving the first and last gets 1, 0, 1.
  for (auto& list : bindings_) {
    auto& cov = covered_.emplace_back(restores_.size(), 0);
    for (auto& b : list)
      if (b.valid()) cov[restoreOf(b)] = 1;
  }
}

void Animator::reportUnbound(const std::string& state, const Track& t, const Binding& b) const {
  // Indexed by the enum's value, so the words must stay in the order of TrackKind.
  static const char* const kinds[] = {"position", "rotation", "scale", "anchoredPosition", "color", "alpha",
                                      "fill", "active", "float", "discrete", "picture"};
  const char* what = kinds[static_cast<int>(t.kind)];
  std::string where = "Animator \"" + object().path() + "\"" + (controllerName_.empty() ? "" : " (" + controllerName_ + ")") +
                      ", state \"" + state + "\": ";
  if (!b.target) {
    logWarning(where + "no object \"" + t.path + "\" for its " + what + " track");
  } else {
    const char* needs = t.kind == TrackKind::Fill      ? "image to fill"
                        : t.kind == TrackKind::Picture ? "sprite or image"
                                                       : "sprite, image or text";
    logWarning(where + "\"" + (t.path.empty() ? object().name() : t.path) + "\" has no " + needs + " for its " + what + " track");
  }
}

void Animator::applyPose() {
  if (state_ < 0 || state_ >= static_cast<int>(bindings_.size())) return;
  // Defaults go first so that the pose has the last word. A state with a Color track does not
  // cover an Alpha restore on the same object: the old alpha is put back, then the colour track
  // overwrites it.
  if (controller_->writesDefaults())
    for (size_t i = 0; i < restores_.size(); ++i)
      if (!covered_[state_][i] && restores_[i].binding.valid()) restores_[i].putBack();
  const float t = static_cast<float>(clipTime());
  for (auto& b : bindings_[state_]) {
    if (!b.valid()) continue;
    b.write(b.track->sample(t));
  }
}

// Puts the original values back before dropping the restores; otherwise the next bind() would
// capture animated values as the originals.
void Animator::rebind() {
  for (auto& r : restores_) {
    if (!r.binding.valid()) continue;
    if (r.kind == TrackKind::Discrete) {
      // Called directly because write() would skip the callback if this binding's `lastKey` were
      // already -1.
      if (r.track->onKey) r.track->onKey(*r.target, -1);
    } else {
      r.putBack();
    }
  }
  restores_.clear();
  bound_ = false;  // paths are resolved again, and restore values captured again, at the next step
  if (controller_) {
    for (size_t i = 0; i < params_.size(); ++i) params_[i] = controller_->params()[i].defaultValue;
    enterState(controller_->defaultStateIndex(), 0);
  }
  // Starts the clock afresh, so the next step does not count time from before the rebind.
  lastTime_ = nowTime();
}

}  // namespace ef
