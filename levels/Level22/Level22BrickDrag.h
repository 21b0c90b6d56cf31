// The loose brick. It drops onto the ground when the level starts, is carried to the gap, snaps
// into the hole's mouth on touching it, and is pushed in from there.
//
// Carried (not in the hole): target = pointer + `offset` + `offsetToBeAdded`. While the target's x
// lies strictly between the `minX` and `maxX` markers the brick sits exactly on it; beyond them its
// x is held at the nearer marker (so it meets the wall's end and slides along it) and its y closes
// `DragSpeed` of the gap per frame. Let go, it flies back to where it was picked up at
// `returnSpeed` world units a second.
//
// Into the hole (touching the trigger named "BrickPos" while held, or lying on it when let go): the
// trigger goes off, the brick jumps to `initialPos`, `DragSpeed` becomes `holeDragSpeed` and it
// never returns again. Each drag frame with the target's x right of the brick moves it right by
// that fraction of the gap, but by at least `minPushStep` (and never past the target), so a finger
// held anywhere past the end brings it home in a bounded time instead of creeping ever slower.
// Past `finalPos` − `finalSlack` (world units) it is placed at `finalPos` and the level is cleared.
//
// Traps:
//  - The push's offset is that of the press that brought the brick in; a new press takes a new one.
//  - No press is taken while the brick moves on its own (landing, flying back): a press there would
//    keep a spot in mid-air as the place to return to.
//  - A brick flying back across the mouth does not snap in: only a held brick (or one let go on
//    the mouth) does.
#pragma once

#include "engine/audio.h"
#include "engine/drag.h"
#include "engine/particles.h"

namespace everyfix {

class Level22;

class Level22BrickDrag : public ef::Draggable {
 public:
  EF_COMPONENT(Level22BrickDrag)
  static constexpr const char* kHoleName = "BrickPos";

  Level22* _script = nullptr;
  bool isInBrickHole = false;
  ef::Object* initialPos = nullptr;  ///< the mouth of the hole
  ef::Object* finalPos = nullptr;    ///< the brick's end place inside it
  ef::Object* minX = nullptr;        ///< left edge of the free band (its x only)
  ef::Object* maxX = nullptr;        ///< right edge of the free band (its x only)
  ef::AudioSource* brickPickupSound = nullptr;
  ef::AudioSource* brickFixInWallSound = nullptr;
  ef::AudioSource* brickDragSound = nullptr;  ///< looping scrape while pushed in
  ef::ParticleSystem* par = nullptr;          ///< dust while pushed in
  ef::ParticleSystem* dustPar = nullptr;      ///< dust where it lands

  ef::Vec2 startAnchored{-127, 100};  ///< reference pixels, where it appears
  ef::Vec2 landAnchored{-127, -550};  ///< reference pixels, where it lands
  float landTime = 0.25f;             ///< seconds, linear
  float holeDragSpeed = 0.005f;       ///< fraction of the push gap per frame
  float minPushStep = 0.0025f;        ///< world units per frame, at least, while pushed
  float finalSlack = 0.1f;            ///< world units short of finalPos that count as flush
  float returnSpeed = 10;             ///< world units per second

  /// Moving on its own (landing or flying back): takes no press.
  bool busy() const { return busy_; }

  void onEnable() override;
  void start() override;
  void onPointerDown(const ef::PointerEvent& e) override;
  void onPointerUp(const ef::PointerEvent& e) override;
  void onTriggerEnter(ef::Collider& other) override;
  bool handlesPointer() const override { return true; }
  void fields(ef::FieldVisitor& v) override;

 protected:
  void moveTowards(ef::Vec2 target) override;
  void returnToStart() override;

 private:
  void intoHole(ef::Collider& mouth);
  void push(float targetX);
  void landed();
  void setScraping(bool on);
  bool busy_ = false;
};

}  // namespace everyfix
