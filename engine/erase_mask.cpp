/*
 * Lets a brush rub a sprite away and reports how much is gone. rebuild() gives the object a
 * private copy of its picture and a coarse grid of cells; stamp() lowers alpha in the copy and
 * marks cells, and fraction() is erased cells over counted ones. Strokes come from lateUpdate or
 * from direct calls, and both check first whether the shown sprite was replaced. Progress goes out
 * through report(), which stays silent while the value is unchanged.
 */
#include "engine/erase_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/fields.h"
#include "engine/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_graphics.h"

namespace ef {

SpriteHandle EraseMask::shownSprite() const {
  if (auto* sr = object().getComponent<SpriteRenderer>()) return sr->sprite;
  if (auto* img = object().getComponent<Image>()) return img->sprite;
  return nullptr;
}

void EraseMask::showSprite(const SpriteHandle& s) {
  if (auto* sr = object().getComponent<SpriteRenderer>()) sr->setSprite(s);
  else if (auto* img = object().getComponent<Image>()) img->sprite = s;
}

void EraseMask::awake() {
  source_ = shownSprite();
  rebuild();
}

void EraseMask::setSprite(SpriteHandle s) {
  source_ = std::move(s);
  rebuild();
  report();
}

// The level changed the picture behind the mask's back: start over from the new one.
void EraseMask::checkSwap() {
  SpriteHandle cur = shownSprite();
  // copy_ is the sprite rebuild() put on show, so a different one means a swap. Putting the
  // original sprite back counts too and restarts the erasing.
  if (cur == copy_ || (!cur && !source_)) return;
  source_ = cur;
  rebuild();
  report();
}

// Everything is cleared before the early returns, so without a usable picture texture_ stays null
// and stamp() refuses to work.
void EraseMask::rebuild() {
  copy_.reset();
  texture_.reset();
  original_.clear();
  cells_.clear();
  w_ = h_ = gw_ = gh_ = 0;
  opaqueCount_ = erasedCount_ = 0;
  filled_ = false;
  hasLast_ = false;
  if (!source_ || !source_->texture) return;
  const PixelImage& src = source_->texture->pixels();
  // The rectangle is rounded and clipped to the texture so the row copies stay inside it: x 90 and
  // width 20 in a 100 pixel wide texture leave 10 columns.
  int x0 = std::clamp(static_cast<int>(std::lround(source_->rect.x)), 0, src.width);
  int y0 = std::clamp(static_cast<int>(std::lround(source_->rect.y)), 0, src.height);
  w_ = std::clamp(static_cast<int>(std::lround(source_->rect.w)), 0, src.width - x0);
  h_ = std::clamp(static_cast<int>(std::lround(source_->rect.h)), 0, src.height - y0);
  if (w_ <= 0 || h_ <= 0) {
    w_ = h_ = 0;
    return;
  }
  PixelImage img{w_, h_, std::vector<uint8_t>(static_cast<size_t>(w_) * h_ * 4)};
  original_.resize(static_cast<size_t>(w_) * h_);
  for (int y = 0; y < h_; ++y) {
    std::copy_n(src.pixel(x0, y0 + y), static_cast<size_t>(w_) * 4, img.pixel(0, y));
    for (int x = 0; x < w_; ++x) original_[static_cast<size_t>(y) * w_ + x] = img.pixel(x, y)[3];
  }

  // The counting grid: the picture scaled down so its longer side fits maxGridSide cells; a
  // cell counts when its mean alpha is above the threshold.
  int side = std::max(1, maxGridSide);
  // Rounds up so the grid never exceeds the limit: 1000×600 with maxGridSide 64 gives cells of 16
  // pixels and a grid of 63×38.
  cell_ = std::max(1, (std::max(w_, h_) + side - 1) / side);
  gw_ = (w_ + cell_ - 1) / cell_;
  gh_ = (h_ + cell_ - 1) / cell_;
  cells_.assign(static_cast<size_t>(gw_) * gh_, 0);
  float limit = std::clamp(alphaThreshold, 0.0f, 1.0f) * 255.0f;
  for (int cy = 0; cy < gh_; ++cy)
    for (int cx = 0; cx < gw_; ++cx) {
      int sum = 0, n = 0;
      for (int y = cy * cell_; y < std::min(h_, (cy + 1) * cell_); ++y)
        for (int x = cx * cell_; x < std::min(w_, (cx + 1) * cell_); ++x, ++n) sum += original_[static_cast<size_t>(y) * w_ + x];
      // Border cells may be cut short, so the mean uses the pixels really summed. The test is
      // strict: threshold 0 counts a cell with any alpha, threshold 1 counts none.
      if (n > 0 && static_cast<float>(sum) / n > limit) {
        cells_[idx(cx, cy)] = kOpaque;
        ++opaqueCount_;
      }
    }

  texture_ = std::make_shared<Texture>(std::move(img), source_->name + " (erasable)");
  // The copied sprite keeps its other settings but points at the private texture, so other users
  // of the source texture keep the whole picture.
  auto copy = std::make_shared<Sprite>(*source_);
  copy->texture = texture_;
  copy->rect = {0, 0, static_cast<float>(w_), static_cast<float>(h_)};
  copy_ = copy;
  showSprite(copy_);
}

// With no counted cells the result is 0, avoiding a division by zero, until fillInstantly() forces
// 1.
float EraseMask::fraction() const {
  if (filled_) return 1.0f;
  return opaqueCount_ > 0 ? static_cast<float>(erasedCount_) / static_cast<float>(opaqueCount_) : 0.0f;
}

void EraseMask::report() {
  float f = fraction();
  if (f == reported_) return;
  // Stored before the handlers run, so a handler that erases or fills again does not get the same
  // value reported twice.
  reported_ = f;
  onProgress(f);
}

// Applies one brush print and returns whether anything changed. It does not report; callers do so
// once their stamps are done.
bool EraseMask::stamp(Vec2 world) {
  if (!texture_ || filled_ || brushRadius <= 0) return false;
  Rect b;
  bool flipX = false, flipY = false;
  if (auto* sr = object().getComponent<SpriteRenderer>()) {
    b = sr->localBounds();
    flipX = sr->flipX;
    flipY = sr->flipY;
  } else if (auto* img = object().getComponent<Image>()) {
    b = img->drawRect();
  }
  if (b.w <= 0 || b.h <= 0) return false;
  Vec2 local = object().inverseTransformPoint(world);
  if (flipX) local.x = -local.x;  // sprites mirror about the object's origin
  if (flipY) local.y = -local.y;
  Vec2 scale = object().lossyScale();
  float sx = std::max(std::fabs(scale.x), 1e-6f), sy = std::max(std::fabs(scale.y), 1e-6f);
  // Brush centre and radii in picture pixels (x right, y down); an unevenly scaled object gets
  // an elliptic brush so it stays round on screen.
  float px = (local.x - b.x) / b.w * w_, py = (b.y + b.h - local.y) / b.h * h_;
  // World radius to local units to pixels: radius 0.5 at scale 2, on 200 pixels spanning 2 units,
  // gives 25 pixels.
  float rx = brushRadius / sx * w_ / b.w, ry = brushRadius / sy * h_ / b.h;
  float soft = std::clamp(brushSoftness, 0.0f, 1.0f);
  // Full strength in the core, then a linear fall to zero at the rim: with softness 0.4, distance
  // 0.6 still gives 1 and 0.8 gives 0.5.
  auto coverage = [&](float x, float y) {
    float dx = (x - px) / rx, dy = (y - py) / ry;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d >= 1) return 0.0f;
    if (soft <= 0 || d <= 1 - soft) return 1.0f;
    return (1 - d) / soft;
  };

  bool changed = false;
  int x0 = std::max(0, static_cast<int>(std::floor(px - rx))), x1 = std::min(w_ - 1, static_cast<int>(std::ceil(px + rx)));
  int y0 = std::max(0, static_cast<int>(std::floor(py - ry))), y1 = std::min(h_ - 1, static_cast<int>(std::ceil(py + ry)));
  PixelImage* pix = nullptr;  // taken on the first change, so a stamp on bare parts costs no upload
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float c = coverage(x + 0.5f, y + 0.5f);
      if (c <= 0) continue;
      // Worked out from the original alpha, not the current one, so repeated stamps do not eat the
      // soft rim deeper. Alpha 200 at coverage 0.5 becomes 100 and stays 100 on the next stamp; a
      // weaker stamp never restores alpha.
      int keep = static_cast<int>(std::lround(original_[static_cast<size_t>(y) * w_ + x] * (1 - c)));
      const uint8_t* cur = texture_->pixels().pixel(x, y);
      if (keep >= cur[3]) continue;
      if (!pix) pix = &texture_->editPixels();
      pix->pixel(x, y)[3] = static_cast<uint8_t>(keep);
      changed = true;
    }

  // Cells under the brush whose centre lost at least half its alpha.
  float reach = 1 - soft * 0.5f;
  int cx0 = std::max(0, x0 / cell_), cx1 = std::min(gw_ - 1, x1 / cell_);
  int cy0 = std::max(0, y0 / cell_), cy1 = std::min(gh_ - 1, y1 / cell_);
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) {
      ++cellsVisited_;
      uint8_t& cell = cells_[idx(cx, cy)];
      if (cell != kOpaque) continue;  // not counted, or already erased
      // The centre of a cut-off border cell can lie past the picture, so it is pulled back to the
      // edge.
      float mx = std::min((cx + 0.5f) * cell_, static_cast<float>(w_)), my = std::min((cy + 0.5f) * cell_, static_cast<float>(h_));
      float dx = (mx - px) / rx, dy = (my - py) / ry;
      // Coverage is one half at distance 1 - soft / 2, for example 0.8 at softness 0.4. Comparing
      // squares saves the root.
      if (dx * dx + dy * dy > reach * reach) continue;
      cell |= kErased;
      ++erasedCount_;
      changed = true;
    }
  return changed;
}

bool EraseMask::eraseAt(Vec2 world) {
  checkSwap();
  bool changed = stamp(world);
  report();
  return changed;
}

bool EraseMask::eraseStroke(Vec2 from, Vec2 to) {
  checkSwap();
  // Stamps a third of the radius apart: the soft rims overlap into an even track.
  float spacing = std::max(brushRadius / 3.0f, 1e-4f);
  // Radius 0.75 and a stroke of length 1 give 4 steps and 5 stamps, both ends included. The cap
  // bounds the cost of very long strokes, whose stamps then lie further apart; zero length still
  // stamps once.
  int steps = std::min(4096, static_cast<int>(std::ceil(Vec2::distance(from, to) / spacing)));
  bool changed = false;
  for (int i = 0; i <= steps; ++i)
    changed |= stamp(steps == 0 ? to : Vec2::lerp(from, to, static_cast<float>(i) / steps));
  report();
  return changed;
}

void EraseMask::fillInstantly() {
  checkSwap();
  if (texture_) {
    PixelImage& pix = texture_->editPixels();
    // Touches only the alpha byte of each four-byte pixel.
    for (size_t i = 3; i < pix.rgba.size(); i += 4) pix.rgba[i] = 0;
    for (uint8_t& c : cells_)
      if (c & kOpaque) c |= kErased;
    erasedCount_ = opaqueCount_;
  }
  // Set even without a picture, so progress reads 1; further stamps are refused until a rebuild.
  filled_ = true;
  report();
}

void EraseMask::reset() {
  rebuild();
  report();
}

void EraseMask::setInputEnabled(bool on) {
  inputEnabled_ = on;
  hasLast_ = false;  // a new stroke starts where the input comes back, not where it stopped
}

// Runs after update and the animate phase, so a followed object has moved for this frame. It takes
// precedence over the pointer and needs no press.
void EraseMask::lateUpdate() {
  checkSwap();
  if (!inputEnabled_) return;
  Vec2 p;
  if (Object* f = follow.get()) {
    p = f->position();
  } else if (Input::pointerHeld()) {
    p = Input::pointerWorld();
  } else {
    hasLast_ = false;
    return;
  }
  // The first contact leaves a single print; later movement is joined to the last point so fast
  // input leaves no gaps, and resting input adds nothing.
  if (!hasLast_) stamp(p);
  else if (p != last_) eraseStroke(last_, p);
  last_ = p;
  hasLast_ = true;
  report();
}

void EraseMask::fields(FieldVisitor& v) {
  v.field("brushRadius", brushRadius);
  v.field("brushSoftness", brushSoftness);
  v.field("alphaThreshold", alphaThreshold);
  v.field("maxGridSide", maxGridSide);
  v.field("follow", follow);
  // The visitor edits a local copy so that a change goes through setInputEnabled, which also ends
  // the current stroke.
  bool on = inputEnabled_;
  v.field("inputEnabled", on);
  if (on != inputEnabled_) setInputEnabled(on);
  float f = fraction();  // read-only: shown to the test driver and the inspector
  v.field("fraction", f);
}

EF_REGISTER_COMPONENT(EraseMask);

}  // namespace ef
