// The clips of the menu's three animation sets, as animator controllers the scene file names.
// Each clip plays once and ends with "AnimEndReached", which moves its set to the next clip.
// Paths are inside the set's picture templates (assets/menu/*_scene.json); times are seconds,
// positions world units from the set's root.
#include <initializer_list>

#include "ui/main_menu_anims.h"

namespace everyfix {

namespace {

using ef::AnimationClip;
using ef::Interp;
using ef::Key;
using ef::Vec2;

// Adds the end event the relays listen for, so the clip builders need not. It sits at the clip's
// full length: a length beyond the last key holds the final pose that much longer before the set
// moves on. `name` serves both as the state's name and as the name the controller is registered
// under.
void add(const char* name, AnimationClip clip) {
  auto c = std::make_shared<ef::AnimatorController>();
  c->state(name, std::move(clip.once().event(clip.lengthSeconds(), "AnimEndReached")));
  ef::AnimatorController::registerNamed(name, c);
}

// --- the leaking tap ---------------------------------------------------------------------------

constexpr Vec2 kSpout{0.40f, -0.10f};
// Has the spout's x, so a drop falls straight down: 1.35 units in 0.6 s.
constexpr Vec2 kBasin{0.40f, -1.45f};

AnimationClip tapDrip() {
  // Three drops, each falling 0.6 s and vanishing into the basin, with a short pause between.
  std::vector<Key<Vec2>> pos;
  std::vector<Key<float>> alpha, squash;
  // The drops start at 0, 0.8 and 1.6 s. The last one lands at 2.2 s, which leaves the same 0.2 s
  // pause before the clip ends at 2.4 s.
  for (int i = 0; i < 3; ++i) {
    float t = 0.8f * i;
    pos.push_back({t, kSpout});
    pos.push_back({t + 0.6f, kBasin});
    // The drop is put back at the spout just after landing. Its fade runs from 0.55 to 0.62 s, so
    // it is almost invisible when it jumps.
    pos.push_back({t + 0.61f, kSpout});
    alpha.push_back({t, 0});
    alpha.push_back({t + 0.12f, 1});
    alpha.push_back({t + 0.55f, 1});
    alpha.push_back({t + 0.62f, 0});
  }
  // The basin's squash begins at 0.6 s, the moment the first drop lands.
  return AnimationClip::make("MenuTapDrip")
      .length(2.4f)
      .active("Drop", {{0, true}})
      .position("Drop", std::move(pos))
      .alpha("Drop", std::move(alpha))
      .scale("Basin", {{0, {1, 1}}, {0.6f, {1, 1}}, {0.7f, {1.06f, 0.92f}}, {0.85f, {1, 1}}}, Interp::Smooth);
}

// The wrench works like a ratchet. From 0.45 to 0.75 s it turns the handle by 35 degrees, then
// swings back to 0 by 0.95 s while the handle stays; the second stroke takes the handle from -35
// to -70. Keep the key times of the two rotations equal, or the handle will turn without the
// wrench. `out` and `nut` share their y, so the wrench slides in and out level.
AnimationClip tapWrench() {
  const Vec2 out{4.3f, 1.07f}, nut{-0.46f, 1.07f};
  return AnimationClip::make("MenuTapWrench")
      .length(2.2f)
      .active("Drop", {{0, false}})
      .active("WrenchPivot", {{0, true}})
      .position("WrenchPivot", {{0, out}, {0.45f, nut}, {1.75f, nut}, {2.2f, out}}, Interp::Smooth)
      .rotation("WrenchPivot", {{0.45f, 0}, {0.75f, -35}, {0.95f, 0}, {1.25f, -35}, {1.45f, 0}}, Interp::Smooth)
      .rotation("Tap/Handle", {{0.45f, 0}, {0.75f, -35}, {0.95f, -35}, {1.25f, -70}, {1.45f, -70}}, Interp::Smooth);
}

// The handle is held at -70, the angle tapWrench() leaves it at, so the tap looks closed from one
// clip to the next. The sparkle has shrunk to nothing at 1.6 s, exactly when the clip ends.
AnimationClip tapShine() {
  return AnimationClip::make("MenuTapShine")
      .length(1.6f)
      .active("Drop", {{0, false}})
      .active("Sparkle", {{0, true}})
      .rotation("Tap/Handle", {{0, -70}, {1.6f, -70}})
      .scale("Sparkle", {{0, {0, 0}}, {0.35f, {1.2f, 1.2f}}, {0.6f, {1, 1}}, {1.3f, {1, 1}}, {1.6f, {0, 0}}},
             Interp::Smooth)
      .rotation("Sparkle", {{0, 0}, {1.6f, 90}})
      .scale("Tap", {{0, {1, 1}}, {0.3f, {1.06f, 1.06f}}, {0.6f, {1, 1}}}, Interp::Smooth);
}

// --- the lamp ----------------------------------------------------------------------------------

AnimationClip lampFlicker() {
  // Step holds each alpha until the next key, so the glow snaps on for 0.1 to 0.15 s at a time; a
  // smooth curve would turn the flicker into a slow pulse.
  return AnimationClip::make("MenuLampFlicker")
      .length(2.0f)
      .alpha("Lamp/Glow", {{0, 0}, {0.2f, 0.8f}, {0.3f, 0}, {0.7f, 0.6f}, {0.8f, 0}, {1.3f, 0.9f}, {1.45f, 0}},
             Interp::Step)
      .rotation("Lamp", {{0, 0}, {0.5f, 6}, {1.0f, -6}, {1.5f, 4}, {2.0f, 0}}, Interp::Smooth);
}

AnimationClip lampScrew() {
  std::vector<Key<float>> turn;
  // Gives keys at 0, 0.4, 0.8, 1.2 and 1.6 s with angles 0, -25, 0, -25 and 0. The bulb rises 0.15
  // units over the same 1.6 s, so twisting and rising stop together.
  for (int i = 0; i <= 4; ++i) turn.push_back({0.4f * i, i % 2 ? -25.0f : 0.0f});
  return AnimationClip::make("MenuLampScrew")
      .length(1.8f)
      .alpha("Lamp/Glow", {{0, 0}})
      .rotation("Lamp/Bulb", std::move(turn), Interp::Smooth)
      .position("Lamp/Bulb", {{0, {0, -2.15f}}, {1.6f, {0, -2.0f}}}, Interp::Smooth);
}

// The glow reaches its full alpha and its largest size together at 0.5 s, in the middle of the
// bulb's own swell from 0.4 to 0.8 s. It then stays lit to the end of the clip.
AnimationClip lampGlow() {
  return AnimationClip::make("MenuLampGlow")
      .length(2.0f)
      .alpha("Lamp/Glow", {{0, 0}, {0.5f, 0.9f}, {2.0f, 0.9f}}, Interp::Smooth)
      .scale("Lamp/Glow", {{0, {0.6f, 0.6f}}, {0.5f, {1.1f, 1.1f}}, {0.8f, {1, 1}}}, Interp::Smooth)
      .scale("Lamp/Bulb", {{0.4f, {1, 1}}, {0.6f, {1.1f, 1.1f}}, {0.8f, {1, 1}}}, Interp::Smooth);
}

// --- the tower of cups -------------------------------------------------------------------------

AnimationClip cupsWobble() {
  // Top is a child of Middle, so its angle adds to Middle's: near 0.3 s the top cup leans by
  // roughly 12 + 5 degrees. Both return to 0, which leaves the tower upright at the end.
  return AnimationClip::make("MenuCupsWobble")
      .length(2.0f)
      .rotation("Tower/Middle", {{0, 0}, {0.3f, 5}, {0.7f, -5}, {1.1f, 4}, {1.5f, -3}, {2.0f, 0}}, Interp::Smooth)
      .rotation("Tower/Middle/Top", {{0, 0}, {0.25f, 12}, {0.65f, -12}, {1.05f, 10}, {1.45f, -8}, {2.0f, 0}},
                Interp::Smooth);
}

// The top cup is tossed up and makes one full turn, landing upright at 0.8 s. The tower's squash
// starts at that same moment, so the two must be retimed together.
AnimationClip cupsSteady() {
  return AnimationClip::make("MenuCupsSteady")
      .length(1.8f)
      .position("Tower/Middle/Top", {{0, {0, 0.83f}}, {0.4f, {0, 1.6f}}, {0.8f, {0, 0.83f}}}, Interp::Smooth)
      .rotation("Tower/Middle/Top", {{0, 0}, {0.4f, 180}, {0.8f, 360}})
      .scale("Tower", {{0.8f, {1, 1}}, {0.9f, {1.08f, 0.9f}}, {1.2f, {1, 1}}}, Interp::Smooth);
}

// The tower stretches while the star pops up. The star is back at size 0 at 1.6 s, the clip's end,
// so nothing visible is cut off when the set moves on.
AnimationClip cupsCheer() {
  return AnimationClip::make("MenuCupsCheer")
      .length(1.6f)
      .active("Tower/Star", {{0, true}})
      .scale("Tower/Star", {{0, {0, 0}}, {0.3f, {1.2f, 1.2f}}, {0.5f, {1, 1}}, {1.3f, {1, 1}}, {1.6f, {0, 0}}},
             Interp::Smooth)
      .rotation("Tower/Star", {{0, 0}, {1.6f, -120}})
      .scale("Tower", {{0, {1, 1}}, {0.2f, {0.96f, 1.08f}}, {0.45f, {1, 1}}}, Interp::Smooth);
}

}  // namespace

void registerMenuClips() {
  // The initialiser of a function-local static runs once, so repeated calls do not register the
  // clips again.
  static const bool once = [] {
    add("MenuTapDrip", tapDrip());
    add("MenuTapWrench", tapWrench());
    add("MenuTapShine", tapShine());
    add("MenuLampFlicker", lampFlicker());
    add("MenuLampScrew", lampScrew());
    add("MenuLampGlow", lampGlow());
    add("MenuCupsWobble", cupsWobble());
    add("MenuCupsSteady", cupsSteady());
    add("MenuCupsCheer", cupsCheer());
    // Built without add(), which would make the clip play once and give it the end event: the
    // nudge belongs to none of the sets. Its first and last scales are equal, so repeating it
    // shows no jump.
    auto knob = std::make_shared<ef::AnimatorController>();
    knob->state("Nudge", AnimationClip::make("MenuKnobNudge")
                             .length(1.4f)
                             .scale("", {{0, {1, 1}}, {0.7f, {1.08f, 1.08f}}, {1.4f, {1, 1}}}, Interp::Smooth));
    ef::AnimatorController::registerNamed("MenuKnobNudge", knob);
    return true;
  }();
  (void)once;
}

// The scene file names these controllers, so they exist before any scene loads.
static const bool menuClipsRegistered = (registerMenuClips(), true);

}  // namespace everyfix
