// Page flips: an interface page (a box cover, a peel-off mask) that the player turns over by
// dragging it from one edge, drawn as a fold: the turned part is mirrored across the fold line
// showing the back picture with a shading gradient, and whatever lies beneath shows through.
//
//   auto* cover = lid->addComponent<PageFlip>();     // on an interface object (its rectangle)
//   cover->front = TextureStore::instance().sprite("levels/Level9/cover.svg");
//   cover->interactable = false;                      // the level unlocks it later
//   cover->onFlipped.subscribe([this] { opened(); });
//
// The page is hinged on the edge opposite to where the turn starts (the left edge for the
// default right-to-left turn). A press anywhere on the page takes hold of the nearer corner of
// the starting edge, keeping its offset to the finger. Let go past halfway (the corner beyond the
// hinge line) and the page finishes turning by itself in a short tween, then `onFlipped` fires,
// once; let go short of it and the page falls back flat. A turned page stays turned.
//
// `movingPoint` (a child "MovingPoint", made when not set) follows the corner, so a level can
// tell from its transform version that the page is moving and play a sound.
//
// Traps:
//  - Positions are in the page's local reference pixels; the page draws beyond its rectangle
//    when turned (on the other side of the hinge), and only presses inside the rectangle count.
//  - `interactable` is read at the press: switching it off mid-drag lets that drag finish.
#pragma once

#include <cstdint>

#include "engine/event.h"
#include "engine/input.h"
#include "engine/render/drawable.h"

namespace ef {

/// Where the turn starts and which way it goes: from the right edge to the left, and so on.
enum class FlipDirection { RightToLeft, LeftToRight, TopToBottom, BottomToTop };

class PageFlip : public Drawable {
 public:
  EF_COMPONENT(PageFlip)
  /// The page's upper side; null draws a plain sheet in the tint.
  SpriteHandle front;
  /// The underside, seen upright once turned; null draws `backColor`.
  SpriteHandle back;
  Color backColor = Color::hex(0xe9e4da);
  FlipDirection direction = FlipDirection::RightToLeft;
  /// Whether a press takes hold of the page.
  bool interactable = true;
  /// Seconds to finish turning from halfway (less from further on) and to fall back flat.
  float finishDuration = 0.35f;
  float fallBackDuration = 0.25f;
  /// Darkness 0..1 of the fold at its deepest (half turned): the turned part near the fold and
  /// the shadow it casts. A page lying flat, turned or not, is unshaded.
  float shade = 0.35f;
  /// Follows the corner being turned.
  Ref<Object> movingPoint;

  /// After the page has finished turning (a released drag past halfway, or flip()).
  Event<> onFlipped;

  /// 0 flat .. 1 turned over: how far the corner has travelled towards the far side.
  float progress() const;
  bool flipped() const { return flipped_; }
  bool dragging() const { return dragging_; }
  /// True while the page finishes or falls back by itself.
  bool settling() const { return settling_; }
  /// The corner being turned, local reference pixels.
  Vec2 corner() const;

  /// Poses the page turned by `t` (0..1) along a gentle diagonal, as if held there. No notification.
  void setProgress(float t);
  /// Finishes the turn by itself, as a release past halfway does.
  void flip();
  /// Flat again, unturned, and able to notify again.
  void resetPage();

  DrawKind drawKind() const override { return DrawKind::Geometry; }
  bool raycastTarget() const override { return true; }
  bool handlesPointer() const override { return true; }
  void geometry(std::vector<DrawBatch>& out) const override;
  uint64_t geometryVersion() const override;

  void awake() override;
  void lateUpdate() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void fields(FieldVisitor& v) override;

 private:
  // The page in "turn space": u runs from the hinge (0) to the starting edge (len), v along it.
  Vec2 size() const;
  Vec2 toTurn(Vec2 local) const;
  Vec2 fromTurn(Vec2 t) const;
  Vec2 constrain(Vec2 p) const;
  void setCornerTurn(Vec2 p);
  void placeMovingPoint();
  void settleTo(Vec2 end, float duration, bool finishing);
  Vec2 restCorner() const { return {size().x, edge_}; }

  Vec2 p_{};             // corner position in turn space
  float edge_ = 0;       // v of the corner held: 0 or the page's width along the hinge
  Vec2 grab_{};          // corner minus finger at the press, turn space
  bool posed_ = false;   // p_ set (else it rests at the starting corner)
  bool dragging_ = false, settling_ = false, finishing_ = false, flipped_ = false, notified_ = false;
  uint64_t version_ = 1;
  uint64_t settleTween_ = 0;
};

}  // namespace ef
