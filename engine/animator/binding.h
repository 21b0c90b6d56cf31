// Inside the animator: a clip track resolved to the object and property it writes, and the
// value that was there before the animator first wrote it.
#pragma once

#include "engine/animator.h"
#include "engine/props.h"
#include "engine/render/texture.h"

namespace ef {

class SpriteRenderer;
class Image;
class Rigidbody;

struct Animator::Binding {
  const Track* track = nullptr;
  Ref<Object> target;
  Ref<Component> colorOwner;  // the component behind `color` / `fill`, to know it is still there
  HasColor* color = nullptr;
  HasFill* fill = nullptr;
  SpriteRenderer* sprite = nullptr;  // picture tracks: one of these two
  Image* image = nullptr;
  Ref<Rigidbody> body;  // animatePhysics: position and rotation move this body instead
  int lastKey = -2;  // discrete and picture tracks: the key last announced

  bool valid() const;
  /// Reads the property's current value (what a restore puts back).
  Track::Value read() const;
  void write(const Track::Value& v);
  /// Picture tracks: the picture shown now, and showing one.
  SpriteHandle picture() const;
  void showPicture(const SpriteHandle& s);
};

struct Animator::Restore {
  Ref<Object> target;
  TrackKind kind;
  const Track* track;  // float and discrete tracks restore per track, the rest per property
  Binding binding;
  Track::Value value;
  SpriteHandle picture;  // picture tracks put this back instead of `value`

  void putBack();
};


}  // namespace ef
