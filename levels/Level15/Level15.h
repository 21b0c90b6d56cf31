// Ball toss. A ball lies on a long table between two side boards and a glass stands further
// along it. A swipe flicks the ball: the swipe's direction and length give the impulse, the ball
// bounces on the table and must land in the glass. A board on the wall counts the balls landed
// since the game started ("GlassBallCount", put to 0 by the splash).
//
// Simple arrangement: two landings; the first one swaps in a new ball and glass (the second
// setup). Scenario play: the ball takes one of two spots and the glass one of the two spots that
// go with it, the ball shows the design's picture, and one landing restarts the level.
//
// Swipes are read by polling the pointer, in reference pixels with y up, and only while the ball
// rests: a swipe whose start was taken while the ball still moved throws nothing, even if the
// ball is still by the time the finger lifts.
//
// Traps:
//  - The force is clamped to minSwipeForce..maxSwipeForce: the shortest flick still throws with
//    the smallest force, and a tap (a swipe of no length) has no direction, so it throws nothing
//    (its throw sound still plays).
//  - Both balls are named "Ball" (the glass's trigger knows a ball by its name); the setups keep
//    them under their own parents.
#pragma once

#include <vector>

#include "core/level.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace everyfix {

class Level15 : public Level {
 public:
  EF_COMPONENT(Level15)

  ef::Object* ball = nullptr;   ///< the first setup's ball
  ef::Object* ball2 = nullptr;  ///< the second setup's ball (hidden at start)
  ef::Object* glass = nullptr;
  ef::Object* glass2 = nullptr;
  ef::Rigidbody* objectRigidbody = nullptr;  ///< the body swipes push (the first ball's at start)
  ef::Collider* floorCollider = nullptr;
  bool hasCollidedWithFloor = true;  ///< set by a collision with floorCollider; nothing clears it
  float minSwipeForce = 5;            ///< N·s
  float maxSwipeForce = 20;           ///< N·s
  float swipeForceMultiplier = 0.1f;  ///< N·s per reference pixel of swipe
  float restingThreshold = 0.1f;      ///< world units/s: slower than this the ball rests
  float maxSwipeDistance = 200;       ///< reference pixels; kept as scene data, not used
  ef::Vec2 startPos{}, endPos{};      ///< the swipe, reference pixels, y up
  bool isLevelCompleted = false;      ///< a landing is being handled
  int counter = 0;                    ///< landings in this run (simple arrangement)
  std::vector<ef::AudioSource*> ballBounceSounds;  ///< not used by the level (the balls play theirs)
  ef::AudioSource* ballInCupSound = nullptr;
  ef::AudioSource* throwSound = nullptr;
  ef::Object* ball_1 = nullptr;  ///< the two ball spots of scenario play
  ef::Object* ball_2 = nullptr;
  ef::Object* glass_11 = nullptr;  ///< glass spots; the first digit is the ball spot they go with
  ef::Object* glass_12 = nullptr;
  ef::Object* glass_21 = nullptr;
  ef::Object* glass_22 = nullptr;
  ef::SpriteRenderer* ballRen = nullptr;
  std::vector<ef::SpriteHandle> allBalls;  ///< the ball's picture per design
  ef::Text* counterText = nullptr;
  ef::Object* ballPos = nullptr;  ///< not used
  float resetDelay = 0.5f;        ///< scenario play: seconds from the landing to the restart

  void start() override;
  void update() override;
  void fields(ef::FieldVisitor& v) override;

  /// Throws objectRigidbody along endPos − startPos (nothing once the level is cleared).
  void Swipe();
  /// A ball entered a glass (the glass's trigger calls it).
  void BallLanded();
  void levelCleared();
  void ResetLevel();
  void ShowLevelCompleteDialogue() override { Level::ShowLevelCompleteDialogue(); }
  /// A ball met `other` (its Level15Ball reports every collision).
  void BallCollided(const ef::Collider& other);

  /// The impulse a swipe of `d` reference pixels gives (N·s): direction × clamped force.
  ef::Vec2 impulseFor(ef::Vec2 d) const;
  /// True while objectRigidbody may be thrown: it rests after touching the floor.
  bool ballRests() const;
  /// "07", "12": the count with a leading zero below 10.
  static std::string counterLabel(int n);

 private:
  void placeScenario();
  void refreshCounter();
  bool startAtRest_ = false;  // the running touch began while the ball rested
};

}  // namespace everyfix
