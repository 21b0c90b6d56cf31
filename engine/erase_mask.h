// Erase masks: a picture (dirt on a sign board, wrinkles on a shirt) that a round brush rubs
// away, with the share of it that is gone.
//
//   auto* mask = dirt->addComponent<EraseMask>();   // on a SpriteRenderer or Image object
//   mask->follow = nozzleTip;                       // erase under the tool, not the finger
//   mask->onProgress.subscribe([this](float f) { if (f >= 0.95f) done(); });
//   mask->setInputEnabled(true);                    // from the tool's press ... to its release
//
// The fraction counts only pixels that were visible to begin with (alpha above alphaThreshold),
// on a coarse grid of at most `maxGridSide` cells a side; each stamp visits only the cells and
// pixels under the brush, so the fraction is kept up as it goes, never by a scan of the picture.
// A cell counts as erased once the brush has taken at least half of it away at its centre.
//
// The mask shows a copy of the picture it was given and paints transparency into it; the copy is
// refreshed on screen at most once a frame, only when something was erased.
//
// Traps:
//  - The mask owns the sprite its object shows. A level that swaps the picture (the renderer's
//    sprite, or setSprite) gets a fresh, untouched mask made from the new picture.
//  - Simple drawing only: sliced or tiled sprites are erased as if stretched once over their size.
//  - onProgress fires with the new fraction whenever it changes, inside the call that changed it;
//    a handler may call fillInstantly() (it fires once more with 1).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/render/texture.h"

namespace ef {

class EraseMask : public Component {
 public:
  EF_COMPONENT(EraseMask)

  /// Brush radius in world units (the object's scale does not change it).
  float brushRadius = 0.35f;
  /// Part of the radius that fades out at the rim, 0 (hard edge) .. 1 (all soft).
  float brushSoftness = 0.35f;
  /// Pixels with alpha at or below this (0..1) are not part of the picture and never count.
  float alphaThreshold = 0.1f;
  /// Cells a side of the counting grid at most (the picture scaled down to fit).
  int maxGridSide = 256;
  /// While input is on, erased every frame under this object; under the pointer while it is held
  /// when null.
  Ref<Object> follow;

  /// Share 0..1 of the originally visible picture erased; exactly 1 after fillInstantly.
  float fraction() const;
  /// Called with the new fraction each time it changes.
  Event<float> onProgress;

  /// Switches the automatic erasing (under `follow` or the pointer) on or off.
  void setInputEnabled(bool on);
  bool inputEnabled() const { return inputEnabled_; }

  /// One brush stamp at a world point. Returns true when anything new was erased.
  bool eraseAt(Vec2 world);
  /// Stamps along a line so a fast stroke leaves no gaps.
  bool eraseStroke(Vec2 fromWorld, Vec2 toWorld);
  /// Erases everything at once.
  void fillInstantly();
  /// The whole picture back, fraction 0.
  void reset();
  /// Gives the mask a new picture (also shown by the object); null clears it.
  void setSprite(SpriteHandle s);
  /// The picture the mask was made from (not the painted copy).
  const SpriteHandle& sourceSprite() const { return source_; }

  // --- the counting grid, for tests and the inspector -------------------------------------------
  int gridWidth() const { return gw_; }
  int gridHeight() const { return gh_; }
  bool cellCounts(int x, int y) const { return cells_[idx(x, y)] & kOpaque; }
  bool cellErased(int x, int y) const { return cells_[idx(x, y)] & kErased; }
  int countedCells() const { return opaqueCount_; }
  int erasedCells() const { return erasedCount_; }
  /// Cells looked at by stamps so far (shows the cost of erasing).
  uint64_t cellsVisited() const { return cellsVisited_; }

  void awake() override;
  void lateUpdate() override;
  void fields(FieldVisitor& v) override;

 private:
  static constexpr uint8_t kOpaque = 1, kErased = 2;
  size_t idx(int x, int y) const { return static_cast<size_t>(y) * gw_ + x; }
  SpriteHandle shownSprite() const;
  void showSprite(const SpriteHandle& s);
  void checkSwap();
  void rebuild();
  bool stamp(Vec2 world);
  void report();

  SpriteHandle source_;               // what the level gave
  SpriteHandle copy_;                 // what the object shows: source's pixels, painted
  std::shared_ptr<Texture> texture_;  // copy_'s texture, edited in place
  std::vector<uint8_t> original_;     // source alpha per pixel of the region
  std::vector<uint8_t> cells_;
  int w_ = 0, h_ = 0, gw_ = 0, gh_ = 0, cell_ = 1;
  int opaqueCount_ = 0, erasedCount_ = 0;
  bool filled_ = false, inputEnabled_ = false;
  bool hasLast_ = false;
  Vec2 last_{};
  float reported_ = 0;
  uint64_t cellsVisited_ = 0;
};

}  // namespace ef
