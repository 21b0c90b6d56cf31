// Animation-event hooks (the television's sounds, switching an animator off) and the effects as a
// level's scene file sets them up.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/erase_mask.h"
#include "engine/particles.h"
#include "engine/scene_file.h"
#include "engine/store.h"
#include "presentation/effects/anim_events.h"
#include "presentation/effects/camera_shake.h"
#include "presentation/effects/generel_ref.h"
#include "presentation/effects/multi_rez.h"
#include "presentation/effects/paint_drag.h"
#include "presentation/effects/pop_effect.h"
#include "presentation/effects/rotate_based_on_position.h"
#include "presentation/effects/tap_particles.h"

using namespace everyfix;

namespace {

// The clip is a tenth of kAudioSampleRate samples long at a constant 0.5, so no audio file is
// needed. The play log is asked for plays by name, so the name has to be distinct within a test.
ef::ClipRef blip(std::string name) {
  auto c = std::make_shared<ef::AudioClip>();
  c->name = std::move(name);
  c->setSamples(std::vector<float>(ef::kAudioSampleRate / 10, 0.5f));
  return c;
}

// Members are built top to bottom and destroyed in reverse, so the in-memory store outlives both
// its scope and the engine. The constructor and destructor bodies run while the scoped store is in
// place, which keeps both GameManager resets on this test's own preferences.
struct Hooks : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped{*store};
  ef::Engine engine;
  // The engine owns the system; this pointer is only for reading the play log and stays valid as
  // long as the engine member does.
  ef::AudioSystem* audio = engine.addSystem(std::make_unique<ef::AudioSystem>());
  Hooks() {
    GameManager::ResetForNewRun();
    engine.addSystem(std::make_unique<ef::AnimatorSystem>());
  }
  ~Hooks() override { GameManager::ResetForNewRun(); }
  // The object and its clip share one name, so log.count("hit1") means the source made with
  // "hit1".
  ef::AudioSource* source(ef::Object* parent, const char* clip) {
    auto* s = engine.scene().create(clip, parent)->addComponent<ef::AudioSource>();
    s->setClip(blip(clip));
    return s;
  }
  // The single state is called "Main", the name a test must pass to play() to start the clip
  // again.
  static ef::ControllerPtr oneClip(ef::AnimationClip clip) {
    auto c = std::make_shared<ef::AnimatorController>();
    c->state("Main", std::move(clip));
    return c;
  }
};

}  // namespace

TEST_F(Hooks, TelevisionEventsPlayTheirOwnSoundOnlyWhileSoundsAreOn) {
  ef::Object* tv = engine.scene().create("TV");
  auto* hooks = tv->addComponent<TV_AnimEvent>();
  hooks->hit1Sound = source(tv, "hit1");
  hooks->hitLastSound = source(tv, "hitLast");
  hooks->glitchSound = source(tv, "glitch");
  auto* anim = tv->addComponent<ef::Animator>();
  // The two position keys are equal, so the television stays put and the clip serves only to carry
  // events. Four of the five events name a sound hook; "SomethingElse" has none and must pass
  // without a play. The run of 1.2 s goes beyond the clip's 1 s, and once() keeps the events from
  // firing a second time.
  anim->setController(oneClip(ef::AnimationClip::make("knock").length(1).once()
                                  .position("", {{0, {0, 0}}, {1, {0, 0}}})
                                  .event(0.1f, "PlaySoundHit1")
                                  .event(0.2f, "PlaySoundHit1")
                                  .event(0.5f, "PlaySoundHitLast")
                                  .event(0.8f, "PlayGlitchSound")
                                  .event(0.9f, "SomethingElse")));
  engine.run(1.2, 1.0 / 64);
  ef::PlayLog& log = audio->playLog();
  EXPECT_EQ(log.count("hit1"), 2);
  EXPECT_EQ(log.count("hitLast"), 1);
  EXPECT_EQ(log.count("glitch"), 1);
  // An empty name counts the plays of every clip: 2 + 1 + 1 = 4, so the unknown event added
  // nothing.
  EXPECT_EQ(log.count(""), 4);

  ef::Prefs::setInt(keys::kSounds, 1);  // switched off
  // Counting from this mark leaves out the four plays above. Three direct calls and a replay of
  // the clip follow, which would log 3 + 4 = 7 plays if the hooks ignored the setting.
  const uint64_t mark = log.mark();
  hooks->PlaySoundHit1();
  hooks->PlaySoundHitLast();
  hooks->PlayGlitchSound();
  anim->play("Main");
  engine.run(1.2, 1.0 / 64);
  EXPECT_EQ(log.count("", mark), 0);

  // A sound left unset in the scene is skipped.
  ef::Prefs::setInt(keys::kSounds, 0);
  hooks->glitchSound = nullptr;
  hooks->PlayGlitchSound();
  hooks->PlaySoundHitLast();
  // The mark is still the one taken before the silent part, which logged nothing, so the single
  // play is hitLast; the unset glitch source added none.
  EXPECT_EQ(log.count("", mark), 1);
}

TEST_F(Hooks, DisableAnimatorEventLeavesTheLastPoseForCodeToMove) {
  ef::Object* door = engine.scene().create("Door");
  door->addComponent<AnimationEvent>();
  auto* anim = door->addComponent<ef::Animator>();
  // The last key and the event share the time 0.5, so the pose at x = 2 has to be written in the
  // step that switches the animator off. If the event took effect first, the door would stop short
  // of 2.
  anim->setController(oneClip(ef::AnimationClip::make("open").length(1).once()
                                  .position("", {{0, {0, 0}}, {0.5f, {2, 0}}})
                                  .event(0.5f, "DisableAnimator")));
  engine.run(0.75, 1.0 / 64);
  EXPECT_FALSE(anim->enabled());
  EXPECT_NEAR(door->localPosition().x, 2, 1e-4);
  door->setLocalPosition({-1, 3});  // no longer overwritten by the held pose
  // These steps run from 0.75 s to 1.25 s on the clip's clock. An animator still enabled would
  // write its last key (2, 0) over the position set above.
  engine.run(0.5, 1.0 / 64);
  EXPECT_EQ(door->localPosition(), (ef::Vec2{-1, 3}));

  // Without an animator the hook does nothing.
  engine.scene().create("Bare")->addComponent<AnimationEvent>()->DisableAnimator();
}

TEST_F(Hooks, EveryEffectIsBuiltFromASceneFileWithItsFields) {
  const char* text = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1], "components": [{"type": "Camera"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MultiRez", "fields": {"canvasObj": "Canvas"}}]},
    {"name": "Shaker", "components": [{"type": "CameraShake", "fields": {
        "cameraTransform": "Main Camera", "shakeDuration": 0.8, "shakeMagnitude": 0.2, "dampingSpeed": 2}}]},
    {"name": "Play", "scale": 1.5, "components": [{"type": "PopEffect", "fields": {
        "time": 0.4, "consider_own_scale": true, "delayTime": 0.5}}]},
    {"name": "TapFx", "components": [{"type": "TapParticles", "fields": {"particle": "TapFx/Burst"}}]},
    {"parent": "TapFx", "name": "Burst", "components": [{"type": "ParticleSystem"}]},
    {"name": "TV", "components": [
        {"type": "TV_AnimEvent", "fields": {"hit1Sound": "TV/A", "hitLastSound": "TV/B", "glitchSound": "TV/C"}},
        {"type": "AnimationEvent"}]},
    {"parent": "TV", "name": "A", "components": [{"type": "AudioSource"}]},
    {"parent": "TV", "name": "B", "components": [{"type": "AudioSource"}]},
    {"parent": "TV", "name": "C", "components": [{"type": "AudioSource"}]},
    {"name": "Bottle", "components": [{"type": "RotateBasedOnPosition"}]},
    {"name": "Nail", "components": [{"type": "GenerelRef", "fields": {"targetPos": "Nail/Drop", "isOcupied": true}}]},
    {"parent": "Nail", "name": "Drop", "position": [0, -1]},
    {"name": "Dirt", "components": [{"type": "EraseMask"}]},
    {"name": "Sponge", "components": [{"type": "PaintDrag", "fields": {
        "_scratchCard": "Dirt", "DragSpeed": 0.3, "is_allowed_to_return": false}}]}
  ]})";
  // Some fields name objects listed later in the text, such as TapFx pointing to its child
  // TapFx/Burst, so references can only be resolved once all the objects exist.
  ef::loadScene(engine.scene(), ef::SceneFile::parse(text, "effects.json"), {});
  ef::Scene& s = engine.scene();
  // One frame lets the components start, since some values checked below are not in the text but
  // are taken from the scene at run time.
  engine.frame(1.0 / 64);

  auto* shake = s.find("Shaker")->getComponent<CameraShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(CameraShake::instance, shake);
  EXPECT_EQ(shake->cameraTransform.get(), s.find("Main Camera"));
  // The text gives no such field: the value is the camera's own position, (0, 1), picked up
  // through cameraTransform.
  EXPECT_EQ(shake->initialPosition, (ef::Vec2{0, 1}));
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.8f);
  EXPECT_FLOAT_EQ(shake->shakeMagnitude, 0.2f);
  EXPECT_FLOAT_EQ(shake->dampingSpeed, 2);

  auto* pop = s.find("Play")->getComponent<PopEffect>();
  EXPECT_FLOAT_EQ(pop->time, 0.4f);
  EXPECT_TRUE(pop->consider_own_scale);
  EXPECT_FLOAT_EQ(pop->delayTime, 0.5f);
  // Taken from the object's "scale" of 1.5, not from a field of the component.
  EXPECT_FLOAT_EQ(pop->org_scale_value, 1.5f);

  EXPECT_EQ(s.find("TapFx")->getComponent<TapParticles>()->particle.get(),
            s.find("TapFx/Burst")->getComponent<ef::ParticleSystem>());
  // The same kind of path yields an object or a component depending on the field's type: here
  // "Canvas" gives the Canvas component, while cameraTransform above gives the object itself.
  EXPECT_EQ(s.find("Canvas")->getComponent<MultiRez>()->canvasObj.get(), s.find("Canvas")->getComponent<ef::Canvas>());

  auto* tv = s.find("TV")->getComponent<TV_AnimEvent>();
  EXPECT_EQ(tv->hit1Sound.get(), s.find("TV/A")->getComponent<ef::AudioSource>());
  EXPECT_EQ(tv->hitLastSound.get(), s.find("TV/B")->getComponent<ef::AudioSource>());
  EXPECT_EQ(tv->glitchSound.get(), s.find("TV/C")->getComponent<ef::AudioSource>());
  EXPECT_NE(s.find("TV")->getComponent<AnimationEvent>(), nullptr);
  EXPECT_NE(s.find("Bottle")->getComponent<RotateBasedOnPosition>(), nullptr);

  auto* target = s.find("Nail")->getComponent<GenerelRef>();
  EXPECT_EQ(target->targetPos.get(), s.find("Nail/Drop"));
  EXPECT_TRUE(target->isOcupied);

  auto* tool = s.find("Sponge")->getComponent<PaintDrag>();
  EXPECT_EQ(tool->_scratchCard.get(), s.find("Dirt")->getComponent<ef::EraseMask>());
  EXPECT_FLOAT_EQ(tool->DragSpeed, 0.3f);
  EXPECT_FALSE(tool->is_allowed_to_return);
  // Not set in the text, so this checks that the component's own value survives loading and the
  // first frame.
  EXPECT_TRUE(tool->is_dragable);
}
