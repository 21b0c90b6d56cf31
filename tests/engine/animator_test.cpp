// Animators: clip sampling, events once per pass, scrubbing, backwards play, transitions,
// rebind, and the ways an animator is frozen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/props.h"

using namespace ef;

namespace {

// Carries both a colour and a fill amount, so alpha and fill tracks find a target without any real
// sprite or image on the object.
struct Tinted : Component, HasColor, HasFill {
  Color c = Color::white();
  float f = 1;
  Color color() const override { return c; }
  void setColor(Color v) override { c = v; }
  float fillAmount() const override { return f; }
  void setFillAmount(float v) override { f = clamp01(v); }
};

// Keeps the event names in the order they arrive, so a test sees repeats as well as omissions.
struct Listener : Component, AnimationEventReceiver {
  std::vector<std::string> heard;
  void onAnimationEvent(const std::string& name) override { heard.push_back(name); }
};

// An engine with the animator system and an animator on Root, whose child Arm is what most clips
// move. The tests add a controller with use and, where events matter, name them in record before
// running frames.
struct Rig {
  Engine e;
  Object* root;
  Object* arm;
  Animator* anim;
  std::vector<std::pair<std::string, double>> events;

  Rig() {
    e.addSystem(std::make_unique<AnimatorSystem>());
    root = e.scene().create("Root");
    arm = e.scene().create("Arm", root);
    // (5, 5) lies off the path that rise writes, from (0, 0) to (0, 1), so a restored scene value
    // cannot be mistaken for an animated one.
    arm->setLocalPosition({5, 5});
    anim = root->addComponent<Animator>();
  }
  void use(std::shared_ptr<AnimatorController> c) { anim->setController(c); }
  void record(const std::vector<std::string>& names) {
    // The callback keeps a pointer to this rig, so a Rig must stay where it was built while its
    // engine runs.
    for (auto& n : names) anim->onEvent(n, [this, n] { events.emplace_back(n, e.clock().now()); });
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> out;
    for (auto& [n, t] : events) out.push_back(n);
    return out;
  }
};

// Wraps one clip in a controller whose only state, and so its starting one, is "Main".
std::shared_ptr<AnimatorController> single(AnimationClip clip) {
  auto c = std::make_shared<AnimatorController>();
  c->state("Main", std::move(clip));
  return c;
}

// Arm's y climbs from 0 to 1 in one second, so y, normalized time and seconds played are the same
// number within the first pass. Many expectations below lean on that.
AnimationClip rise(bool loops) {
  return AnimationClip::make("rise").length(1.0f).loop(loops).position("Arm", {{0, {0, 0}}, {1, {0, 1}}});
}

}  // namespace

TEST(AnimationClipTest, InterpolationModesAndClamping) {
  struct Case { Interp interp; float t; float expected; };
  // The Linear rows at -1 and 9 lie outside the keys and must hold the end values. The Smooth rows
  // fit a cubic that eases in and out: 4 × 0.25³ = 0.0625, and its mirror image at 0.75 is 1 −
  // 0.0625 = 0.9375.
  const Case cases[] = {
      {Interp::Linear, 0.25f, 0.25f}, {Interp::Linear, -1, 0}, {Interp::Linear, 9, 1},
      {Interp::Step, 0.99f, 0},       {Interp::Step, 1, 1},    {Interp::Smooth, 0.25f, 0.0625f},
      {Interp::Smooth, 0.5f, 0.5f},   {Interp::Smooth, 0.75f, 0.9375f},
  };
  for (auto& c : cases) {
    auto clip = AnimationClip::make("c").rotation("", {{1, 1}, {0, 0}}, c.interp);  // keys sorted on entry
    EXPECT_NEAR(clip.tracks()[0].sample(c.t)[0], c.expected, 1e-6f) << int(c.interp) << " t=" << c.t;
  }
  auto clip = AnimationClip::make("len").fill("", {{0.4f, 0}}).event(0.9f, "E");
  EXPECT_FLOAT_EQ(clip.lengthSeconds(), 0.9f);  // no explicit length: last key or event
}

TEST(AnimatorTest, EventsFireOncePerPassWhateverTheFrameSize) {
  // The expected lists depend on the time played, not on dt. In 2.1 s of looping the events fall
  // at 0, 0.5, 1, then 1, 1.5, 2, then 2, which makes seven; 2.6 s adds the one at 2.5. At the
  // seam the "end" of one pass comes before the "start" of the next.
  struct Case { bool loops; double dt; double runFor; std::vector<std::string> expected; };
  const std::vector<Case> cases = {
      {false, 1.0 / 60, 3.0, {"start", "mid", "end"}},
      {false, 0.3, 3.0, {"start", "mid", "end"}},
      {false, 2.5, 5.0, {"start", "mid", "end"}},  // one frame jumps over the whole clip
      {true, 0.3, 2.1, {"start", "mid", "end", "start", "mid", "end", "start"}},
      {true, 1.0 / 60, 2.6, {"start", "mid", "end", "start", "mid", "end", "start", "mid"}},
      {true, 2.6, 2.6, {"start", "mid", "end", "start", "mid", "end", "start", "mid"}},  // several loops in a frame
  };
  for (auto& c : cases) {
    Rig r;
    r.use(single(rise(c.loops).event(0, "start").event(0.5f, "mid").event(1, "end")));
    r.record({"start", "mid", "end"});
    r.e.run(c.runFor, c.dt);
    EXPECT_EQ(r.eventNames(), c.expected) << "loops=" << c.loops << " dt=" << c.dt;
  }
}

TEST(AnimatorTest, EventsReachReceiversOnTheObjectAfterThePoseIsWritten) {
  Rig r;
  auto* listener = r.root->addComponent<Listener>();
  r.use(single(rise(false).event(0.5f, "OnHit")));
  // Starts at a value the clip cannot produce, so a callback that never ran shows up as a failure.
  float armYAtEvent = -1;
  r.anim->onEvent("OnHit", [&] { armYAtEvent = r.arm->localPosition().y; });
  r.e.run(0.6, 0.2);  // 0.2, 0.4, 0.6: the event is due in the frame that ends at 0.6
  EXPECT_EQ(listener->heard, std::vector<std::string>{"OnHit"});
  // The event lies at 0.5 but the callback reads 0.6, the pose at the end of the frame. A reading
  // of 0.4 would mean that events ran before the pose was written.
  EXPECT_NEAR(armYAtEvent, 0.6f, 1e-5f);
}

TEST(AnimatorTest, FloatParameterScrubsTheClipBothWays) {
  Rig r;
  auto c = std::make_shared<AnimatorController>();
  c->floatParam("animSpeed");
  // The parameter takes the place of the clock: its value is the normalized time of the state.
  c->state("Zip", rise(false).event(0.5f, "half")).timeParameter("animSpeed");
  r.use(c);
  r.record({"half"});
  // The step to 0.25 stays below the event, the one to 0.8 crosses it, and the repeated 0.8 must
  // not fire it again. Going down to 0.1 and back up to 0.6 crosses it twice more.
  for (float v : {0.25f, 0.8f, 0.8f, 0.1f, 0.6f}) {
    r.anim->setFloat("animSpeed", v);
    r.e.frame(0.5);  // frame time does not move a scrubbed clip
    EXPECT_FLOAT_EQ(r.anim->normalizedTime(), v);
    EXPECT_NEAR(r.arm->localPosition().y, v, 1e-6f);
  }
  EXPECT_EQ(r.events.size(), 3u);  // crossed 0.5 going up, down and up again
}

TEST(AnimatorTest, NegativeSpeedPlaysBackwards) {
  Rig r;
  auto c = std::make_shared<AnimatorController>();
  c->floatParam("multi", 1);
  c->state("Turn", rise(false).event(0.2f, "a").event(0.6f, "b")).speedParameter("multi");
  r.use(c);
  r.record({"a", "b"});
  // Starting at the end gives the reversed clip room to run: five frames of 0.1 s take it from 1
  // to 0.5 and pass "b" at 0.6.
  r.anim->play("Turn", 1.0f);
  r.anim->setFloat("multi", -1);
  r.e.run(0.5, 0.1);
  EXPECT_NEAR(r.anim->normalizedTime(), 0.5f, 1e-5f);
  EXPECT_NEAR(r.arm->localPosition().y, 0.5f, 1e-5f);
  r.anim->setFloat("multi", 1);
  // The speed is now 1 × -2. One second would carry the clip from 0.5 to -1.5, so it has to stop
  // at 0, passing "a" at 0.2 on the way.
  r.anim->setSpeed(-2);  // the animator's own speed multiplies too
  r.e.run(1.0, 0.1);
  EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0);  // held at the first frame, not wrapped
  EXPECT_EQ(r.eventNames(), (std::vector<std::string>{"b", "a"}));
}

TEST(AnimatorTest, LoopingClipPlayedBackwardsWrapsToTheEnd) {
  Rig r;
  r.use(single(rise(true)));
  r.anim->setSpeed(-1);
  // A quarter of a second back from 0 lands at -0.25, which the loop turns into 0.75.
  r.e.run(0.25, 0.05);
  EXPECT_NEAR(r.arm->localPosition().y, 0.75f, 1e-5f);
}

TEST(AnimatorTest, RebindRestoresValuesAndRestartsTheDefaultState) {
  Rig r;
  auto* tint = r.arm->addComponent<Tinted>();
  // Four different channels, none at a default, so the check after rebind shows that the whole
  // colour came back and not just the alpha.
  tint->c = Color{0.2f, 0.4f, 0.6f, 1};
  bool spriteRestored = false;
  std::vector<int> keys;
  auto clip = rise(false)
                  .alpha("Arm", {{0, 1}, {1, 0}})
                  .fill("Arm", {{0, 0}, {1, 1}})
                  .discrete("Arm", {0, 0.5f}, [&](Object&, int k) { k < 0 ? void(spriteRestored = true) : keys.push_back(k); });
  auto c = std::make_shared<AnimatorController>();
  c->boolParam("open");
  c->state("Idle", AnimationClip::make("idle").length(1));
  c->state("Open", clip);
  c->transition("Idle", "Open").whenBool("open", true);
  r.use(c);
  // The first frame still belongs to Idle and takes the transition at its end. The other five play
  // Open for 0.5 s, which is why alpha has come down to 0.5 and the discrete track has reached its
  // second key.
  r.anim->setBool("open", true);
  r.e.run(0.6, 0.1);
  ASSERT_EQ(r.anim->currentState(), "Open");
  EXPECT_NEAR(tint->c.a, 0.5f, 1e-5f);
  EXPECT_EQ(keys, (std::vector<int>{0, 1}));

  // Cleared first, so that only the call made by rebind can set it. The discrete callback gets a
  // negative key when the scene's own value is to be put back.
  spriteRestored = false;
  r.anim->rebind();
  // No frame has run since rebind, so the scene's values must have been written by the call
  // itself.
  EXPECT_EQ(r.arm->localPosition(), Vec2(5, 5));
  EXPECT_EQ(tint->c, (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_FLOAT_EQ(tint->f, 1);
  EXPECT_TRUE(spriteRestored);
  EXPECT_EQ(r.anim->currentState(), "Idle");
  // Parameters return to their defaults too. Were "open" still true, the next frame would leave
  // Idle again.
  EXPECT_FALSE(r.anim->getBool("open"));
  EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 0);

  // From the first frame again, and a second rebind still restores the scene's values.
  r.anim->play("Open");
  // play enters Open directly although "open" is false; only the transition looks at that
  // condition.
  r.e.frame(0.1);
  EXPECT_NEAR(r.arm->localPosition().y, 0.1f, 1e-5f);
  r.anim->rebind();
  EXPECT_EQ(r.arm->localPosition(), Vec2(5, 5));
}

TEST(AnimatorTest, DisabledAndGameSpeedZeroFreezeWhereItIs) {
  Rig r;
  r.use(single(rise(false).event(0.5f, "half")));
  r.record({"half"});
  r.e.run(0.3, 0.1);
  r.anim->setEnabled(false);
  // The second spent disabled must not be counted as played time, or the clip would have reached
  // its end and fired "half".
  r.e.run(1.0, 0.1);
  EXPECT_NEAR(r.arm->localPosition().y, 0.3f, 1e-5f);
  r.arm->setLocalPosition({2, 2});  // code may move it while the animator is off
  r.e.frame(0.1);
  EXPECT_EQ(r.arm->localPosition(), Vec2(2, 2));

  r.anim->setEnabled(true);
  r.e.clock().setTimeScale(0);
  uint64_t before = 0;
  r.e.frame(0.1);  // writes the held pose once
  // Taken after the frame that put the held pose back over (2, 2). From here on the version may
  // not change, since a needless write would mark the transform as moved in every frozen frame.
  before = r.arm->transformVersion();
  r.e.run(1.0, 0.1);
  EXPECT_NEAR(r.arm->localPosition().y, 0.3f, 1e-5f);
  EXPECT_EQ(r.arm->transformVersion(), before);  // an unchanged pose is not written again
  EXPECT_TRUE(r.events.empty());

  r.e.clock().setTimeScale(1);
  // 0.3 s played earlier plus 0.2 s now reaches the event at 0.5. Neither the disabled second nor
  // the one at time scale 0 adds anything.
  r.e.run(0.2, 0.1);
  EXPECT_NEAR(r.anim->normalizedTime(), 0.5f, 1e-5f);  // resumes from where it stood
  EXPECT_EQ(r.events.size(), 1u);
}

TEST(AnimatorTest, TriggersAndExitTimesMoveBetweenStates) {
  Rig r;
  auto c = std::make_shared<AnimatorController>();
  c->trigger("Swing");
  c->state("Rest", AnimationClip::make("rest").length(1));
  c->state("Swing", rise(false));
  // Two seconds long, so that seconds and normalized time differ: 0.2 s into it is 0.1, where y
  // has gone from 1 down to 0.9.
  c->state("Back", AnimationClip::make("back").length(2).position("Arm", {{0, {0, 1}}, {2, {0, 0}}}));
  c->transition("Rest", "Swing").whenTrigger("Swing");
  c->transition("Swing", "Back").exitTime(1);
  c->transition("Back", "Rest").exitTime(1);
  r.use(c);
  // A frame without the trigger shows that Rest does not leave by itself.
  r.e.run(0.3, 0.3);
  EXPECT_TRUE(r.anim->isPlaying("Rest"));
  r.anim->setTrigger("Swing");
  r.e.frame(0.3);  // taken at the end of this frame's step, then used up
  EXPECT_EQ(r.anim->currentState(), "Swing");
  EXPECT_EQ(r.anim->normalizedTime(), 0);
  r.e.run(1.2, 0.3);  // 1.2 s into Swing: 0.2 s of it flowed into Back
  EXPECT_EQ(r.anim->currentState(), "Back");
  EXPECT_NEAR(r.anim->normalizedTime(), 0.1f, 1e-5f);
  EXPECT_NEAR(r.arm->localPosition().y, 0.9f, 1e-5f);
  // Back stood at 0.2 s and needs 1.8 s more, so 2.1 s finishes it and leaves about 0.3 s for
  // Rest.
  r.e.run(2.1, 0.3);
  EXPECT_EQ(r.anim->currentState(), "Rest");  // the trigger did not linger to swing again
  r.e.run(0.6, 0.3);
  EXPECT_EQ(r.anim->currentState(), "Rest");
}

TEST(AnimatorTest, PlayFromASequenceIsMeasuredFromThatMoment) {
  Rig r;
  r.use(single(rise(false)));
  struct Starter : Component {};
  auto* s = r.root->addComponent<Starter>();
  Animator* anim = r.anim;
  // The animator is passed as a parameter because a coroutine keeps its own copy of its
  // parameters. A capture would live in the lambda object, a temporary that is gone before the
  // wait ends.
  s->startSequence([](Animator* a) -> Sequence {
    co_await wait(0.25);
    a->play("Main");
  }(anim));
  // The wait ends at 0.25 s, inside the third frame, so "Main" has played 0.05 s when that frame
  // ends at 0.3. Counting from the frame's start would give 0.1 instead.
  r.e.run(0.3, 0.1);
  EXPECT_NEAR(anim->normalizedTime(), 0.05f, 1e-5f);
}

TEST(AnimatorTest, MissingTargetsAndUnknownNamesAreSkipped) {
  Rig r;
  std::vector<std::string> log;
  // The sink holds a reference to the local list. It is taken out again before the checks, because
  // a failing ASSERT leaves the function at once.
  Engine::setLogSink([&](const std::string& l) { log.push_back(l); });
  r.use(single(rise(false).position("Nope/Gone", {{0, {1, 1}}}).alpha("Arm", {{0, 0}})));
  r.anim->setFloat("nothing", 1);
  r.anim->play("NoSuchState");
  r.e.run(0.5, 0.1);
  Engine::setLogSink(nullptr);
  EXPECT_NEAR(r.arm->localPosition().y, 0.5f, 1e-5f);  // the tracks that resolve still play
  // Two lines come from the unknown parameter and the unknown state, and one from each track
  // without a target. The total is still four after five frames, so a bad track is reported once
  // and not per frame.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "Animator \"Root\", state \"Main\": no object \"Nope/Gone\" for its position track");
  EXPECT_EQ(log[3], "Animator \"Root\", state \"Main\": \"Arm\" has no sprite, image or text for its alpha track");
}

TEST(AnimatorTest, ActiveTrackAndStepsItselfWithoutTheSystem) {
  Engine e;  // no AnimatorSystem: the animator steps in lateUpdate
  auto* root = e.scene().create("Root");
  auto* flag = e.scene().create("Flag", root);
  auto* anim = root->addComponent<Animator>();
  // The flag is off from the key at 0 and on from the key at 0.5; the checks at 0.3 s and 0.6 s
  // fall on either side.
  anim->setController(single(AnimationClip::make("blink").length(1).active("Flag", {{0, false}, {0.5f, true}})));
  e.run(0.3, 0.1);
  EXPECT_FALSE(flag->activeSelf());
  e.run(0.3, 0.1);
  EXPECT_TRUE(flag->activeSelf());
}

TEST(AnimatorTest, LoopingStateLeavesAtTheExitPointOfTheNextPassOnceConditionsHold) {
  Rig r;
  auto c = std::make_shared<AnimatorController>();
  c->boolParam("done");
  c->state("Idle", rise(true));
  c->state("End", AnimationClip::make("end").length(1).once());
  // Both parts must hold: the bool, and passing the halfway point while the bool is on. Having
  // passed that point earlier does not count.
  c->transition("Idle", "End").whenBool("done", true).exitTime(0.5f);
  r.use(c);
  r.e.run(1.0, 0.25);  // passed 0.5 of the first pass while the bool was still off
  r.anim->setBool("done", true);
  // This frame ends at 1.25 s, before the second pass reaches its exit point, so the bool alone
  // must not end Idle.
  r.e.run(0.25, 0.25);
  EXPECT_EQ(r.anim->currentState(), "Idle");
  r.e.run(0.5, 0.25);  // 1.5 s: halfway through the second pass
  EXPECT_EQ(r.anim->currentState(), "End");
  // The last frame runs to 1.75 s. Idle is left at 1.5 s and the remaining 0.25 s goes to End.
  EXPECT_NEAR(r.anim->normalizedTime(), 0.25f, 1e-5f);
  EXPECT_FALSE(r.anim->isPlaying("Idle"));
}

TEST(AnimatorTest, StateThatLeavesAValueAloneHoldsItsSceneValueUnlessTurnedOff) {
  // Rest has no track for Arm. With defaults written, Arm goes back to its scene height of 5 on
  // entering Rest; without them it keeps what Move left there.
  for (bool writeDefaults : {true, false}) {
    Rig r;
    auto c = std::make_shared<AnimatorController>();
    c->trigger("rest");
    c->state("Move", rise(false));
    c->state("Rest", AnimationClip::make("rest").length(1).scale("", {{0, {2, 2}}}));
    c->transition("Move", "Rest").whenTrigger("rest");
    c->writeDefaults(writeDefaults);
    r.use(c);
    r.e.run(0.5, 0.1);
    r.anim->setTrigger("rest");
    r.e.frame(0.1);
    EXPECT_EQ(r.root->localScale(), Vec2(2, 2));
    // Off: the last pose Move wrote, at 0.5 s (the frame that left it wrote Rest's pose only).
    EXPECT_NEAR(r.arm->localPosition().y, writeDefaults ? 5 : 0.5f, 1e-5f) << writeDefaults;
  }
}

namespace {
// Sees the speed and the text-coded controller name only.
struct AnimatorFields : FieldVisitor {
  using FieldVisitor::field;
  // Points at the animator's own speed, so writing through it changes the live component the way
  // loading a scene would.
  float* speed = nullptr;
  // The controller is reached through a pair of text functions: set looks a name up and reports
  // failure in its error text, get gives the name back.
  CustomSlot controller;
  void field(const char*, bool&) override {}
  void field(const char*, int&) override {}
  void field(const char* name, float& v) override { if (std::string(name) == "speed") speed = &v; }
  void field(const char*, std::string&) override {}
  void field(const char*, Vec2&) override {}
  void field(const char*, Color&) override {}
  void field(const char*, Object*&) override {}
  void componentField(const char*, const ComponentSlot&) override {}
  void listField(const char*, const ListSlot&) override {}
  void custom(const char* name, const CustomSlot& s) override { if (std::string(name) == "controller") controller = s; }
  void enumField(const char*, int&, const std::vector<const char*>&) override {}
};
}  // namespace

TEST(AnimatorTest, SceneFilesNameARegisteredController) {
  AnimatorController::registerNamed("TestSwing", single(rise(true)));
  Rig r;
  AnimatorFields v;
  r.anim->fields(v);
  ASSERT_TRUE(v.speed && v.controller.set);
  *v.speed = 0.5f;
  std::string err;
  // An unknown name must return false with a message and leave the animator without a controller.
  EXPECT_FALSE(v.controller.set("NoSuchController", err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(r.anim->controller(), nullptr);
  ASSERT_TRUE(v.controller.set("TestSwing", err)) << err;
  EXPECT_EQ(v.controller.get(), "TestSwing");
  // One second at the speed of 0.5 written through the field above comes to half of the one-second
  // clip.
  r.e.run(1.0, 0.1);
  EXPECT_NEAR(r.anim->normalizedTime(), 0.5f, 1e-5f);
}

namespace {

// Counts contact callbacks, so that a contact reported twice is caught as well as a missed one.
struct Touches : Component {
  int enters = 0, exits = 0, hits = 0;
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerExit(Collider&) override { ++exits; }
  void onCollisionEnter(const Collision&) override { ++hits; }
};

/// A swing of 40 units a second: the blade crosses a thin post in a tenth of a second.
AnimationClip swing() {
  return AnimationClip::make("swing").length(0.1f).once().position("Blade", {{0, {-2, 0}}, {0.1f, {2, 0}}});
}

}  // namespace

// An animated trigger reports its contacts. Stepping with the physics, the blade is where the clip
// says at every physics step, so it meets the post once at any frame rate.
TEST(AnimatorPhysicsTest, AnAnimatedTriggerMeetsWhatItCrossesAtAnyFrameRate) {
  // Blade and post overlap while the blade's centre is within 0.55 of the post, a stretch of 1.1
  // units. At 40 units a second a 1/30 s frame moves it 1.33 units and could skip that stretch,
  // which only physics stepping prevents. A 1/60 s frame moves it 0.67 units, so frame stepping is
  // tried at that rate alone.
  struct Case { bool withPhysics; double frame; };
  for (Case c : {Case{true, 1.0 / 30}, Case{true, 1.0 / 60}, Case{true, 1.0 / 120}, Case{false, 1.0 / 60}}) {
    SCOPED_TRACE(std::string(c.withPhysics ? "physics steps" : "frame steps") + " at " + std::to_string(1 / c.frame));
    Engine e;
    e.addSystem(std::make_unique<PhysicsSystem>());
    e.addSystem(std::make_unique<AnimatorSystem>());
    Object* post = e.scene().create("Post");
    post->addComponent<BoxCollider>()->setSize({0.1f, 2});
    Object* axe = e.scene().create("Axe");
    Object* blade = e.scene().create("Blade", axe);
    // Matches the clip's first key, so the first pose does not make the blade jump.
    blade->setLocalPosition({-2, 0});
    auto* edge = blade->addComponent<BoxCollider>();
    edge->setSize({1, 1});
    edge->setTrigger(true);
    auto* touches = blade->addComponent<Touches>();
    auto* anim = axe->addComponent<Animator>();
    anim->setAnimatePhysics(c.withPhysics);
    anim->setController(single(swing()));
    // Three times the length of the swing, so a second enter or exit after the clip has stopped
    // would be counted too.
    e.run(0.3, c.frame);
    EXPECT_EQ(touches->enters, 1);
    EXPECT_EQ(touches->exits, 1);
    EXPECT_EQ(blade->localPosition(), Vec2(2, 0));
  }
}

// Stepping with the physics, an animated kinematic body is moved by velocity: the ball it runs
// into is carried off at its speed, and the paddle still ends where the clip ends.
TEST(AnimatorPhysicsTest, AnAnimatedKinematicBodyPushesWithMomentum) {
  Engine e;
  auto* physics = e.addSystem(std::make_unique<PhysicsSystem>());
  // Without gravity the ball stays in the paddle's path, and the velocity it ends with comes from
  // the contact alone.
  physics->setGravity({0, 0});
  e.addSystem(std::make_unique<AnimatorSystem>());
  Object* rig = e.scene().create("Rig");
  Object* paddle = e.scene().create("Paddle", rig);
  paddle->setLocalPosition({-1, 0});
  paddle->addComponent<BoxCollider>()->setSize({0.2f, 2});
  paddle->addComponent<Rigidbody>()->setBodyType(BodyType::Kinematic);
  Object* ball = e.scene().create("Ball");
  ball->addComponent<CircleCollider>()->setRadius(0.25f);
  auto* body = ball->addComponent<Rigidbody>();
  auto* touches = ball->addComponent<Touches>();
  auto* anim = rig->addComponent<Animator>();
  anim->setAnimatePhysics(true);
  anim->setController(single(AnimationClip::make("push").length(0.4f).once().position(
      "Paddle", {{0, {-1, 0}}, {0.4f, {1, 0}}})));  // 5 units a second
  // Runs 0.2 s past the end of the clip, which gives the ball time to get clear of the stopped
  // paddle.
  e.run(0.6, 1.0 / 60);
  EXPECT_EQ(touches->hits, 1);
  // The paddle moves at 5 units a second; 3 leaves room for what the contact loses, while a ball
  // only shifted out of the overlap would be far slower.
  EXPECT_GT(body->velocity().x, 3.0f) << "carried off, not merely pushed out of the way";
  EXPECT_NEAR(paddle->localPosition().x, 1.0f, 1e-3);
  // The paddle's final centre, half its width and the ball's radius add up to the place where the
  // two would just touch; 0.05 is tolerance.
  EXPECT_GT(ball->position().x, 1.0f + 0.1f + 0.25f - 0.05f) << "ahead of the paddle";
}
