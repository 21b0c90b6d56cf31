// The burger the fat man chases. A placement drag (the drag family, DragSpeed 1) with its x held
// between `minXBound` and `MaxXBound`; a drag that would put it within 0.1 of where it started
// puts it back there and starts nothing.
//
// The chase: the man runs straight at the burger at `moveSpeed` (world units per second) every
// frame from the first real drag on, and once more in every drag frame, so he runs twice as fast
// while the burger is being moved and keeps coming at his own pace after it is let go.
// The timer counts down only while the burger is held; a catch puts it back to `catchTime` (6 s)
// without pausing it. The win comes when the timer is at half a second or less, tested in the
// timer itself: a long frame that takes it from above 0.5 straight to 0 still wins (tested only in
// drag frames, it would leave the burger undraggable with no ending).
// Once won the timer runs out even if the finger lifts, so the man always takes his end pose, and
// the man can no longer catch the burger.
//
// Units: world units (192 reference pixels each), seconds of game time.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/particles.h"
#include "engine/physics.h"

namespace everyfix {

class Level40;

class Level40Burger : public ef::Draggable {
 public:
  EF_COMPONENT(Level40Burger)
  static constexpr float kHomeRadius = 0.1f;  ///< a drag target this close to the start puts it back
  static constexpr float kWinTime = 0.5f;      ///< seconds left at which the man gives up
  static constexpr float kCatchPause = 0.5f;   ///< seconds the cross shows after a catch
  static constexpr float kBreathDelay = 2;     ///< seconds from the footsteps to the panting

  Level40Burger() { DragSpeed = 1; }

  Level40* _script = nullptr;
  ef::Vec2 initialPoss{}, fatManPoss{};
  bool isTimerOn = false;
  bool isDragging = false;
  bool isWin = false;
  bool levelCleared = false;
  ef::Object* man = nullptr;
  float moveSpeed = 1.2f;
  float minManOffset = 0, maxManOffset = 0;  ///< kept from the scene; the chase does not use them
  float timeLeft = 6;
  float catchTime = 6;  ///< the timer after every catch
  ef::Object* minXBound = nullptr;
  ef::Object* MaxXBound = nullptr;
  ef::Object* crossSign = nullptr;
  ef::ParticleSystem* sweatParticle = nullptr;
  ef::ParticleSystem* smoeBlastParticle = nullptr;
  ef::AudioSource* runningSource = nullptr;
  ef::AudioSource* breathingSource = nullptr;
  ef::AudioSource* cloudSoundSource = nullptr;
  ef::AudioSource* relaxBreathingSound = nullptr;
  ef::AudioSource* crossSoundSource = nullptr;

  void start() override;
  void update() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerDrag(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  void fields(ef::FieldVisitor& v) override;

 protected:
  void moveTowards(ef::Vec2 target) override;

 private:
  void chaseStep();
  void tickTimer();
  void win();
  void timerEnded();
  void caught();
  void backToStart();
  void hidePoses();
  void showPose(int i);
  void play(ef::AudioSource* s);
  ef::Object* manChild(int i) const;
  ef::Object* pose(int i) const;
};

}  // namespace everyfix
