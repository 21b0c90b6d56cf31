#include "engine/page_flip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/fields.h"
#include "engine/tween.h"

namespace ef {

namespace {

using Polygon = std::vector<Vec2>;

// The part of a convex polygon where dot(p - m, n) * sign >= 0.
Polygon clip(const Polygon& poly, Vec2 m, Vec2 n, float sign) {
  Polygon out;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float da = Vec2::dot(a - m, n) * sign, db = Vec2::dot(b - m, n) * sign;
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) out.push_back(Vec2::lerp(a, b, da / (da - db)));
  }
  return out;
}

void fan(DrawBatch& b, size_t first) {
  for (size_t i = first + 1; i + 1 < b.vertices.size(); ++i)
    b.indices.insert(b.indices.end(), {int(first), int(i), int(i + 1)});
}

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2))) * 0xff51afd7ed558ccdull; }
uint64_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

}  // namespace

void PageFlip::awake() {
  if (!movingPoint) {
    Object* mp = object().find("MovingPoint");
    if (!mp) mp = scene().create("MovingPoint", &object());
    movingPoint = mp;
  }
  placeMovingPoint();
}

// A page at rest follows its rectangle (levels size it after adding the component).
void PageFlip::lateUpdate() {
  if (!posed_) placeMovingPoint();
}

void PageFlip::placeMovingPoint() {
  if (Object* mp = movingPoint.get()) {
    Vec2 local = corner();
    if (mp->localPosition() != local) mp->setLocalPosition(local);  // unmoved page, unmoved point
  }
}

// --- turn space ------------------------------------------------------------------------------------

Vec2 PageFlip::size() const {
  Rect r = object().localRect();
  bool across = direction == FlipDirection::RightToLeft || direction == FlipDirection::LeftToRight;
  return across ? Vec2{r.w, r.h} : Vec2{r.h, r.w};
}

Vec2 PageFlip::toTurn(Vec2 l) const {
  Rect r = object().localRect();
  switch (direction) {
    case FlipDirection::RightToLeft: return {l.x - r.x, l.y - r.y};
    case FlipDirection::LeftToRight: return {r.x + r.w - l.x, l.y - r.y};
    case FlipDirection::TopToBottom: return {l.y - r.y, l.x - r.x};
    case FlipDirection::BottomToTop: return {r.y + r.h - l.y, l.x - r.x};
  }
  return {};
}

Vec2 PageFlip::fromTurn(Vec2 t) const {
  Rect r = object().localRect();
  switch (direction) {
    case FlipDirection::RightToLeft: return {r.x + t.x, r.y + t.y};
    case FlipDirection::LeftToRight: return {r.x + r.w - t.x, r.y + t.y};
    case FlipDirection::TopToBottom: return {r.x + t.y, r.y + t.x};
    case FlipDirection::BottomToTop: return {r.x + t.y, r.y + r.h - t.x};
  }
  return {};
}

// A paper corner stays within its page's reach of the hinge: no further than the page is long
// from the hinge point on its own edge, nor than the diagonal from the hinge's other end.
Vec2 PageFlip::constrain(Vec2 p) const {
  Vec2 s = size();
  Vec2 near{0, edge_}, far{0, edge_ == 0 ? s.y : 0};
  float diag = std::sqrt(s.x * s.x + s.y * s.y);
  if (Vec2 d = p - near; d.length() > s.x) p = near + d.normalized() * s.x;
  if (Vec2 d = p - far; d.length() > diag) p = far + d.normalized() * diag;
  return p;
}

Vec2 PageFlip::corner() const { return fromTurn(posed_ ? p_ : restCorner()); }

float PageFlip::progress() const {
  float len = size().x;
  if (len <= 0) return flipped_ ? 1.0f : 0.0f;
  Vec2 p = posed_ ? p_ : restCorner();
  return clamp01((len - p.x) / (2 * len));
}

void PageFlip::setCornerTurn(Vec2 p) {
  if (!posed_ || p != p_) ++version_;
  p_ = p;
  posed_ = true;
  placeMovingPoint();
}

// --- turning -------------------------------------------------------------------------------------

void PageFlip::setProgress(float t) {
  t = clamp01(t);
  Vec2 s = size();
  float lift = (edge_ == 0 ? 1.0f : -1.0f) * s.y * 0.3f * std::sin(kPi * t);
  setCornerTurn(constrain({s.x - 2 * s.x * t, edge_ + lift}));
}

void PageFlip::flip() {
  if (flipped_ || (settling_ && finishing_)) return;
  dragging_ = false;
  if (!posed_) setCornerTurn(restCorner());
  settleTo({-size().x, edge_}, finishDuration * std::clamp((1 - progress()) * 2, 0.2f, 1.0f), true);
}

void PageFlip::resetPage() {
  Tween(settleTween_).kill();
  dragging_ = settling_ = finishing_ = flipped_ = notified_ = false;
  edge_ = 0;
  posed_ = false;
  ++version_;
  placeMovingPoint();
}

void PageFlip::settleTo(Vec2 end, float duration, bool finishing) {
  Tween(settleTween_).kill();
  settling_ = true;
  finishing_ = finishing;
  Ref<PageFlip> self = this;
  auto done = [self, end, finishing] {
    PageFlip* pf = self.get();
    if (!pf) return;
    pf->setCornerTurn(end);
    pf->settling_ = pf->finishing_ = false;
    if (!finishing) {
      pf->posed_ = false;  // back at rest: follows the rectangle again
      return;
    }
    pf->flipped_ = true;
    if (!pf->notified_) {
      pf->notified_ = true;
      pf->onFlipped();
    }
  };
  if (duration <= 0) return done();
  settleTween_ = tween::to([self] { return self ? self->p_ : Vec2{}; },
                           [self](Vec2 p) { if (PageFlip* pf = self.get()) pf->setCornerTurn(pf->constrain(p)); },
                           end, duration)
                     .target(&object())
                     .ease(Ease::OutQuad)
                     .onComplete(done)
                     .id();
}

void PageFlip::onPointerDown(const PointerEvent& e) {
  if (!interactable || flipped_ || settling_ || dragging_) return;
  Vec2 at = toTurn(object().inverseTransformPoint(e.worldPosition));
  if (!posed_ || progress() <= 0) {
    edge_ = at.y < size().y * 0.5f ? 0.0f : size().y;  // the nearer corner of the starting edge
    setCornerTurn(restCorner());
  }
  grab_ = p_ - at;
  dragging_ = true;
}

void PageFlip::onPointerDrag(const PointerEvent& e) {
  if (!dragging_) return;
  setCornerTurn(constrain(toTurn(object().inverseTransformPoint(e.worldPosition)) + grab_));
}

void PageFlip::onPointerUp(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  if (progress() > 0.5f) flip();
  else settleTo(restCorner(), fallBackDuration, false);
}

// --- drawing -------------------------------------------------------------------------------------

void PageFlip::geometry(std::vector<DrawBatch>& out) const {
  Vec2 s = size();
  if (s.x <= 0 || s.y <= 0) return;
  Rect r = object().localRect();
  bool across = direction == FlipDirection::RightToLeft || direction == FlipDirection::LeftToRight;
  // Picture coordinates of a page point (turn space): the front as laid out, the back mirrored
  // about the hinge so it reads upright once turned.
  auto uvFront = [&](Vec2 t) {
    Vec2 l = fromTurn(t);
    return Vec2{(l.x - r.x) / r.w, (r.y + r.h - l.y) / r.h};
  };
  auto uvBack = [&](Vec2 t) {
    Vec2 uv = uvFront(t);
    return across ? Vec2{1 - uv.x, uv.y} : Vec2{uv.x, 1 - uv.y};
  };
  const Polygon page{{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
  Vec2 c0 = restCorner(), p = posed_ ? p_ : c0;
  bool folded = Vec2::distance(p, c0) > 0.5f;
  Vec2 m = (c0 + p) * 0.5f, n = folded ? (c0 - p).normalized() : Vec2{1, 0};
  if (!folded) m = {s.x + 1, 0};  // the fold lies beyond the page: all front

  DrawBatch frontPart{front, {}, {}};
  for (Vec2 q : clip(page, m, n, -1)) frontPart.vertices.push_back({fromTurn(q), uvFront(q), Color::white()});
  fan(frontPart, 0);
  out.push_back(std::move(frontPart));
  if (!folded) return;
  // A page lying flat, turned or not, is evenly lit: the fold's shading fades in and out.
  float dark = shade * std::sin(kPi * progress());

  // The shadow the raised part casts on the page next to the fold.
  float band = s.x * 0.08f;
  DrawBatch shadow{nullptr, {}, {}};
  for (Vec2 q : clip(clip(page, m, n, -1), m - n * band, n, 1)) {
    float k = clamp01(1 + Vec2::dot(q - m, n) / band);  // 1 at the fold, 0 at the band's edge
    shadow.vertices.push_back({fromTurn(q), {0.5f, 0.5f}, Color{0, 0, 0, dark * k}});
  }
  fan(shadow, 0);
  out.push_back(std::move(shadow));

  // The raised part, mirrored across the fold: darkest at the fold, brightening outwards. The
  // brightness is linear in the distance from the fold, so vertex colours carry it exactly.
  Polygon flap = clip(page, m, n, 1);
  float far = 0;
  for (Vec2 q : flap) far = std::max(far, Vec2::dot(q - m, n));
  DrawBatch backPart{back, {}, {}};
  Color paper = back ? Color::white() : backColor;
  for (Vec2 q : flap) {
    float d = Vec2::dot(q - m, n);
    float light = 1 - dark * (1 - (far > 0 ? d / far : 1));
    Vec2 mirrored = q - n * (2 * d);
    backPart.vertices.push_back({fromTurn(mirrored), uvBack(q), Color{paper.r * light, paper.g * light, paper.b * light, paper.a}});
  }
  fan(backPart, 0);
  out.push_back(std::move(backPart));
}

uint64_t PageFlip::geometryVersion() const {
  Rect r = object().localRect();
  uint64_t h = mix(version_, static_cast<uint64_t>(direction));
  for (float f : {r.x, r.y, r.w, r.h, shade, backColor.r, backColor.g, backColor.b, backColor.a}) h = mix(h, bits(f));
  h = mix(h, reinterpret_cast<uintptr_t>(front.get()));
  h = mix(h, reinterpret_cast<uintptr_t>(back.get()));
  for (const SpriteHandle* s : {&front, &back})
    if (*s && (*s)->texture) h = mix(h, (*s)->texture->version());
  return h;
}

void PageFlip::fields(FieldVisitor& v) {
  spriteField(v, "front", front);
  spriteField(v, "back", back);
  v.field("backColor", backColor);
  v.field("color", color_);
  v.field("direction", direction, {"RightToLeft", "LeftToRight", "TopToBottom", "BottomToTop"});
  v.field("interactable", interactable);
  v.field("finishDuration", finishDuration);
  v.field("fallBackDuration", fallBackDuration);
  v.field("shade", shade);
  v.field("movingPoint", movingPoint);
  // Read-only views for the test driver and the inspector.
  float p = progress();
  v.field("progress", p);
  bool f = flipped_;
  v.field("flipped", f);
}

EF_REGISTER_COMPONENT(PageFlip);

}  // namespace ef
