// Spawner: a stream of moving objects (bulbs, bubbles, fish, balloons) drawn from a pool.
//
//   {"type": "Spawner", "fields": {"templateObject": "Bulb", "maxLive": 4,
//     "minSpawnTime": 0.5, "maxSpawnTime": 2, "minTravelTime": 3, "maxTravelTime": 5,
//     "startMarker": "Bottom", "endMarker": "Top", "laneMin": "Left", "laneMax": "Right"}}
//
// Every pass of its loop waits a random pause between minSpawnTime and maxSpawnTime (seconds of
// game time), then sends the first idle object of the pool: placed at the start marker, its other
// coordinate random between the two lane markers, activated, and moved to the end marker's
// coordinate along the travel axis in a random time between minTravelTime and maxTravelTime
// (seconds). When it arrives it is parked: deactivated, back at the start marker, idle again.
// A pass that finds nothing idle (or the limit reached) sends nothing; the next pass comes after a
// new pause. Random values come from the engine's seeded generator.
//
// The pool: the scene objects listed in `pool` (in the order they are picked), then copies made
// from `templateFile` or `templateObject` while the pool holds fewer than `maxLive` objects.
// Objects are reused, never destroyed and made again, so a long run holds a bounded number.
//
// An object leaves the stream in one of two ways:
//  - it arrives (the travel ends): parked at once;
//  - the level uses it up: `giveBack(o)` parks it at once and stops its travel. A level that
//    only hides the object (deactivates it) lets the travel run on; it is parked when the travel
//    would have ended, and until then it is not idle.
//
// Components on pooled objects that implement SpawnReceiver hear when their object is sent and
// parked, may refuse to be sent, and may change their own route.
//
// Traps:
//  - The loop belongs to the spawner component: disabling it (or deactivating its object) stops
//    the loop; enabling it again starts a fresh pause. Objects on their way travel on.
//  - Positions are world positions: markers may sit under scaled parents; the travel moves one
//    world coordinate (x or y), the other stays where the object was placed.
//  - The travel is a tween on the object: the level may kill it (a caught fish), and must then
//    call `giveBack` itself. It keeps running while the object is inactive.
//  - `templateObject` is deactivated when the spawner wakes (it is a pattern, not a member);
//    only its declared fields are copied (see SceneFile::capture).
//  - The default ease is the tween library's (OutQuad); streams that move at a steady pace say
//    "ease": "Linear".
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_file.h"
#include "engine/tween.h"

namespace ef {

class Spawner;

/// The travel axis: Y moves the y coordinate (lanes spread in x), X moves x (lanes spread in y).
enum class SpawnAxis { X, Y };

/// Where an object is sent. Markers are objects whose world positions count.
struct SpawnRoute {
  Object* start = nullptr;  ///< the place it is put (and parked at); null: where it stands
  Object* end = nullptr;    ///< its coordinate on the axis is where the travel ends; null: no travel
  Object* laneMin = nullptr;  ///< the other coordinate: random between these two markers'
  Object* laneMax = nullptr;  ///< (one alone fixes it; none keeps the start marker's)
  SpawnAxis axis = SpawnAxis::Y;
  float minTravelTime = 3, maxTravelTime = 5;  ///< seconds
  Ease ease = Ease::OutQuad;

  /// The path a pooled object names for itself (its own start and end markers, lane markers and
  /// travel times, as bulbs, balloons and drops carry them); axis and ease stay. Returns *this.
  SpawnRoute& path(Object* from, Object* to, Object* laneLow, Object* laneHigh, float minTime, float maxTime) {
    start = from;
    end = to;
    laneMin = laneLow;
    laneMax = laneHigh;
    minTravelTime = minTime;
    maxTravelTime = maxTime;
    return *this;
  }
};

/// On a component of a pooled object: its say in the stream. Every method has a default.
class SpawnReceiver {
 public:
  virtual ~SpawnReceiver() = default;
  /// False keeps the object parked: the loop passes over it to the next idle one.
  virtual bool maySpawn() const { return true; }
  /// Changes the route this object is sent on (it starts as the spawner's own).
  virtual void adjustRoute(SpawnRoute&) {}
  /// Placed, activated, its travel started (`spawner.travelOf(object)`).
  virtual void onSpawned(Spawner&) {}
  /// Parked: back home, at its start marker, inactive, idle.
  virtual void onReturned(Spawner&) {}
};

class Spawner : public Component {
 public:
  EF_COMPONENT(Spawner)

  // --- data (scene files) ------------------------------------------------------------------------
  /// Scene objects in the pool, in the order idle ones are picked.
  std::vector<Object*> pool;
  /// A template file (path below the asset folder, e.g. "levels/Level33/bulb.json") to make more.
  std::string templateFile;
  /// Or a scene object copied as the template (deactivated on wake). Ignored with templateFile.
  Object* templateObject = nullptr;
  /// Where made objects go (null: the spawner's own object).
  Object* parent = nullptr;
  /// Most objects out at once; also the most the pool grows to from the template.
  int maxLive = 10;
  /// Bounds of the random pause before each pass, seconds.
  float minSpawnTime = 0.5f, maxSpawnTime = 2.0f;
  /// The route (see SpawnRoute).
  Object* startMarker = nullptr;
  Object* endMarker = nullptr;
  Object* laneMin = nullptr;
  Object* laneMax = nullptr;
  SpawnAxis axis = SpawnAxis::Y;
  float minTravelTime = 3.0f, maxTravelTime = 5.0f;
  Ease ease = Ease::OutQuad;
  /// Starts the loop when the spawner starts.
  bool playOnStart = true;

  // --- notifications -----------------------------------------------------------------------------
  /// An object was sent (after its receivers heard it).
  Event<Object&> spawned;
  /// An object was parked (after its receivers heard it).
  Event<Object&> returned;
  /// A pass of the loop ended: the object it sent, or null.
  Event<Object*> passed;

  // --- the loop ----------------------------------------------------------------------------------
  /// Starts the loop (its first pause begins now). Harmless while it runs.
  void play();
  /// Stops the loop; objects on their way travel on.
  void stop();
  bool playing() const { return playing_; }

  // --- the pool ----------------------------------------------------------------------------------
  /// One pass now: sends the first idle object that may go (making one from the template when
  /// none is idle and the pool has room). Returns it, or null when nothing went.
  Object* spawnNext();
  /// Sends this idle pool object along the spawner's route (adjusted by its receivers), or
  /// along `route`. Returns the travel (an empty handle without an end marker). Refused (empty,
  /// nothing done) when the object is not idle in this pool or the limit is reached.
  Tween spawn(Object& o);
  Tween spawn(Object& o, const SpawnRoute& route);
  /// Sends this idle pool object on from where it stands (one already in view as a level opens):
  /// its route as its receivers adjust it, but no start marker and no lane, so it keeps its place;
  /// parked later without being moved (a receiver's onReturned puts it where it belongs).
  Tween spawnFromHere(Object& o);
  /// Parks a live object now: its travel stops, it goes back under the parent it had in the pool,
  /// to its start marker, and is deactivated. Harmless on an idle object.
  void giveBack(Object& o);

  /// The spawner's own route, from its fields.
  SpawnRoute route() const;
  /// The running travel of a live object (empty when none).
  Tween travelOf(const Object& o) const;
  bool owns(const Object& o) const { return find(o) != nullptr; }
  bool isLive(const Object& o) const;
  /// Objects out now (sent and not parked).
  int liveCount() const;
  /// Objects in the pool, live or idle.
  int size() const;
  /// Objects made from the template so far (they stay in the pool).
  int madeCount() const { return made_; }

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void fields(FieldVisitor& v) override;

 private:
  struct Member {
    Ref<Object> object;
    Ref<Object> home;  // the parent it is put back under
    Ref<Object> park;  // the start marker it was sent from
    bool live = false;
    Tween travel;
  };
  Sequence loop();
  Member* find(const Object& o) const;
  void syncPool();
  void adopt(Object& o);
  void readTemplate();
  Object* make();
  bool maySpawn(Object& o) const;
  void arrive(Ref<Object> o);

  mutable std::vector<Member> members_;
  bool playing_ = false;
  enum class TemplateState { Unread, Ready, Broken } templateState_ = TemplateState::Unread;
  SceneFile template_;
  int made_ = 0;
  SequenceHandle loop_;
};

}  // namespace ef
