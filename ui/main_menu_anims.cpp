/*
 * Chooses the decorative set for a menu visit and cycles the clips inside it. The choice rests on
 * a saved counter and so carries on across runs, while the place within a set is held by the
 * component. Each clip's end event reaches SwitchNext() through a relay.
 */
#include "ui/main_menu_anims.h"

#include "core/pref_keys.h"
#include "core/saved_values.h"
#include "engine/fields.h"
#include "engine/store.h"

namespace everyfix {

// From a stored 0, three calls store 1, 2 and 0 and return 0, 1 and 2. A stored value outside that
// cycle, such as 7, gives set 2 and starts over.
int nextMenuAnimationSet() {
  int n = saved::add(saved::getInt(keys::kAnimationNumber, 0), 1);
  ef::Prefs::setInt(keys::kAnimationNumber, n);
  if (n == 1) return 0;
  if (n == 2) return 1;
  ef::Prefs::setInt(keys::kAnimationNumber, 0);
  return 2;
}

void AnimationBox::onEnable() {
  int shown = nextMenuAnimationSet();
  for (int i = 0; i < static_cast<int>(_animations.size()); ++i)
    if (_animations[i]) _animations[i]->setActive(i == shown);
}

void AnimationBox::fields(ef::FieldVisitor& v) { v.field("_animations", _animations); }

void AnimationSet::SwitchNext() {
  if (animSets.empty()) return;
  // The counter can also come from the scene file, so it is brought into range before it is used
  // as an index.
  if (counter < 0 || counter >= static_cast<int>(animSets.size())) counter = 0;
  if (ef::Object* old = animSets[counter]) {
    if (auto* a = old->getComponent<ef::Animator>()) a->setEnabled(false);
    old->setActive(false);
  }
  // With a single clip this gives the same index, and that clip is hidden, shown and restarted.
  counter = (counter + 1) % static_cast<int>(animSets.size());
  if (ef::Object* next = animSets[counter]) {
    next->setActive(true);
    if (auto* a = next->getComponent<ef::Animator>()) {
      a->rebind();
      a->setEnabled(true);
    }
  }
}

void AnimationSet::fields(ef::FieldVisitor& v) {
  v.field("animSets", animSets);
  v.field("counter", counter);
}

EF_REGISTER_COMPONENT(AnimationBox);
EF_REGISTER_COMPONENT(Animation_1);
EF_REGISTER_COMPONENT(Animation_2);
EF_REGISTER_COMPONENT(Animation_3);
EF_REGISTER_COMPONENT(Anim1_Event);
EF_REGISTER_COMPONENT(Anim2_Event);
EF_REGISTER_COMPONENT(Anim3_Event);

}  // namespace everyfix
