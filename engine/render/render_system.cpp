/*
 * Flattens the scene tree into a sorted draw list and decides whether a frame needs painting. The
 * walk collects items, clip rectangles and sprite masks; sorting then fixes the paint order, and a
 * hash of the result stands for what would be seen. Rendering, capturing and UI picking share
 * these lists, so each rebuilds them before use. Items refer to clips by index, so the two lists
 * are only valid together.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <typeinfo>

#include "engine/camera.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_graphics.h"

namespace ef {

namespace {

// The upright box around the four transformed corners. For a turned object it is larger than the
// object: a 2 by 2 square at 45 degrees gives a box about 2.83 wide, and masks cut to that box.
Rect worldBounds(const Object& o, Rect local) {
  const Affine& m = o.localToWorld();
  Vec2 p[4] = {m.apply(local.min()), m.apply({local.x + local.w, local.y}), m.apply(local.max()),
               m.apply({local.x, local.y + local.h})};
  Vec2 mn = p[0], mx = p[0];
  for (Vec2 q : p) {
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  return rectFromMinMax(mn, mx);
}

Rect intersect(Rect a, Rect b) {
  Vec2 mn{std::max(a.x, b.x), std::max(a.y, b.y)};
  Vec2 mx{std::min(a.x + a.w, b.x + b.w), std::min(a.y + a.h, b.y + b.h)};
  // Rectangles that do not meet give zero size, not a negative one: spans 0 to 2 and 5 to 6 become
  // 5 to 5.
  return rectFromMinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
}

// A word-at-a-time mix over raw bytes: the list's fingerprint for "did anything visible change".
// Values hashed are plain floats, ints and pointers, so their bytes are their identity.
struct Hasher {
  // Four independent lanes, so consecutive words do not wait on each other's multiply.
  uint64_t lane[4] = {0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull, 0x2545f4914f6cdd1dull};
  unsigned n = 0;
  void word(uint64_t w) {
    // Words go round the lanes in turn, and each step depends on the lane's earlier content, so
    // the order of the values counts as well as the values.
    uint64_t& l = lane[n++ & 3];
    l = (l ^ w) * 0xff51afd7ed558ccdull;
    l ^= l >> 29;
  }
  uint64_t value() const {
    uint64_t h = n;
    for (uint64_t l : lane) h = (h ^ l) * 0xc4ceb9fe1a85ec53ull + (h >> 31);
    return h;
  }
  // The parameter n hides the member n here: it counts the bytes left, while word() advances the
  // member.
  void bytes(const void* p, size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    for (; n >= 8; n -= 8, c += 8) {
      uint64_t w;
      std::memcpy(&w, c, 8);
      word(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, c, n);
    // At most seven bytes remain, and their count is mixed in too, so a short tail differs from
    // the same tail followed by zero bytes.
    word(tail ^ (n << 56));
  }
  template <class T>
  void add(const T& v) {
    // Values are compared by their raw bytes, so a type passed here must be trivially copyable and
    // free of padding, or equal values could hash differently. Strings are hashed by the caller
    // first.
    if constexpr (sizeof(T) <= 8) {
      uint64_t w = 0;
      std::memcpy(&w, &v, sizeof(T));
      word(w);
    } else {
      bytes(&v, sizeof v);
    }
  }
};

// What a component is to the walk. Worked out once per component class, then a pointer compare
// (type_info comparisons and dynamic casts per component per frame were most of the walk's cost).
enum class Role : uint8_t { Other, Canvas, RectMask, SpriteMask, Drawable, Particles };
// The cache is a short list searched by type_info address; a class met for the first time goes
// through the casts and is appended. The order of the casts decides for a class that would match
// more than one role.
Role roleOf(Component* c) {
  static thread_local std::vector<std::pair<const std::type_info*, Role>> known;
  const std::type_info* t = &typeid(*c);
  for (const auto& [k, r] : known)
    if (k == t) return r;
  Role r = dynamic_cast<Canvas*>(c)       ? Role::Canvas
           : dynamic_cast<RectMask*>(c)   ? Role::RectMask
           : dynamic_cast<SpriteMask*>(c) ? Role::SpriteMask
           : dynamic_cast<Drawable*>(c)   ? Role::Drawable
           : dynamic_cast<ParticleSystem*>(c) ? Role::Particles
                                          : Role::Other;
  known.emplace_back(t, r);
  return r;
}

}  // namespace

// What an object inherits from its ancestors: the sorting of the canvas in force and the index of
// the clip, -1 meaning unclipped.
struct RenderSystem::Walk {
  bool inCanvas = false;
  int layer = 0, order = 0;
  uint64_t group = 0;
  int clip = -1;
};

RenderSystem::RenderSystem(Engine& engine, Platform* platform)
    : engine_(engine), platform_(platform), drawEnabled_(platform && !platform->headless()) {}

// Works on a copy of the parent's state, so a canvas or mask affects its own subtree and not its
// siblings. An inactive or dying object drops its whole subtree.
void RenderSystem::visit(Object* o, Walk& parent) {
  if (!o->activeInHierarchy() || o->destroying()) return;
  Walk w = parent;
  // Kept apart from w.clip because a mask clips the children, while the graphics on its own object
  // keep the clip from above.
  int childClip = w.clip;
  // A canvas decides the sorting of its own object's graphics too, whatever the component order.
  for (const auto& up : o->components()) {
    Component* c = up.get();
    if (roleOf(c) != Role::Canvas || !c->enabled() || c->destroying()) continue;
    auto* cv = static_cast<Canvas*>(c);
    // A nested canvas keeps the outer canvas's sorting unless it overrides it; the outermost one
    // sets it in either case.
    if (cv->overrideSorting || !w.inCanvas) {
      w.inCanvas = true;
      w.layer = canvasLayers_.index(cv->sortingLayer);
      w.order = cv->sortingOrder;
      w.group = o->id();
    }
  }
  for (const auto& up : o->components()) {
    Component* c = up.get();
    if (!c->enabled() || c->destroying()) continue;
    Role role = roleOf(c);
    if (role == Role::RectMask && o->isRect()) {
      Rect r = worldBounds(*o, o->localRect());
      // Nested masks narrow each other, so an item needs just one clip index however deep it sits.
      if (childClip >= 0) r = intersect(r, clips_[childClip]);
      clips_.push_back(r);
      childClip = static_cast<int>(clips_.size()) - 1;
    } else if (role == Role::SpriteMask) {
      masks_.push_back(worldBounds(*o, static_cast<SpriteMask*>(c)->localBounds()));
    } else if (role == Role::Drawable) {
      auto* d = static_cast<Drawable*>(c);
      DrawItem it{d, o, 0, 0, o->id(), sequence_++, w.clip};
      if (d->drawKind() == DrawKind::Sprite) {
        auto* sr = static_cast<SpriteRenderer*>(d);
        // Sprite items in the list therefore have a sprite, which hashList and the painter
        // dereference without checking.
        if (!sr->sprite) continue;
        it.layer = sr->layerIndex();
        it.order = sr->sortingOrder;
      } else if (w.inCanvas) {
        it.layer = w.layer;
        it.order = w.order;
        it.group = w.group;
      } else {
        it.layer = defaultLayer_.index("Default");
      }
      items_.push_back(it);
    } else if (role == Role::Particles) {
      auto* ps = static_cast<ParticleSystem*>(c);
      if (ps->particleCount() == 0) continue;
      // The clip is -1, so rect masks do not cut particles.
      DrawItem it{nullptr, o, SortingLayers::index(ps->settings().sortingLayer), ps->settings().sortingOrder,
                  o->id(), sequence_++, -1, ps};
      items_.push_back(it);
    }
  }
  w.clip = childClip;
  for (Object* ch : o->children()) visit(ch, w);
}

void RenderSystem::buildDrawList() {
  items_.clear();
  clips_.clear();
  masks_.clear();
  sequence_ = 0;
  Walk root;
  for (Object* r : engine_.scene().roots()) visit(r, root);
  // The group keeps canvases with equal layer and order from interleaving. Sequence numbers are
  // unique within a build, so no two items tie and the unstable sort still gives one fixed order.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.group != b.group) return a.group < b.group;
    return a.sequence < b.sequence;
  });
  // Objects ranked last time may have left the list, so their ranks are reset first; a reference
  // to an object that is gone yields null and is skipped.
  for (auto& ref : ranked_)
    if (Object* o = ref.get()) o->setDrawRank(-1);
  ranked_.clear();
  ranked_.reserve(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    Object* o = items_[i].object;
    if (o->drawRank() < 0) ranked_.emplace_back(o);
    // An object with several items ends with the rank of its topmost one: items at 2 and 5 leave
    // 5, and it enters ranked_ once.
    o->setDrawRank(static_cast<int64_t>(i));
  }
  listHash_ = hashList();
}

// Covers the camera, the items in paint order, and the clips and masks. A new property that
// changes the picture must be added here, or changing it alone will not trigger a redraw.
uint64_t RenderSystem::hashList() {
  Hasher h;
  if (Camera* cam = Camera::main()) {
    h.add(cam->backgroundColor);
    h.add(cam->orthographicSize);
    h.add(cam->object().localToWorld());
  }
  for (const DrawItem& it : items_) {
    if (it.particles) {
      // Living particles move every frame, so the window keeps redrawing while any are alive.
      h.add(it.particles);
      h.add(std::hash<std::string>{}(it.particles->settings().texture));
      for (const Particle& p : it.particles->particles()) {
        h.add(p.position);
        h.add(p.size);
        h.add(p.rotation);
        h.add(p.color);
      }
      continue;
    }
    h.add(it.drawable);
    h.add(it.clip);
    h.add(it.object->transformVersion());  // bumped on every move, so a move is never missed
    h.add(it.drawable->color());
    switch (it.drawable->drawKind()) {
      case DrawKind::Sprite: {
        auto* s = static_cast<SpriteRenderer*>(it.drawable);
        h.add(s->sprite.get());
        h.add(s->sprite->texture ? s->sprite->texture->version() : 0);  // painted pixels
        h.add(s->flipX);
        h.add(s->flipY);
        h.add(s->drawMode);
        h.add(s->size);
        h.add(s->uvOffset);
        h.add(s->maskInteraction);
        break;
      }
      case DrawKind::Image: {
        auto* s = static_cast<Image*>(it.drawable);
        h.add(s->sprite.get());
        h.add(s->sprite && s->sprite->texture ? s->sprite->texture->version() : 0);
        h.add(s->type);
        h.add(s->fillMethod);
        h.add(s->fillOrigin);
        h.add(s->fillClockwise);
        h.add(s->fillAmount());
        h.add(s->preserveAspect);
        h.add(s->uvOffset);
        h.add(s->maskInteraction);
        h.add(it.object->localRect());
        break;
      }
      case DrawKind::Text: {
        auto* s = static_cast<Text*>(it.drawable);
        h.add(std::hash<std::string>{}(s->text));
        h.add(s->fontSize);
        h.add(s->alignment);
        h.add(s->wrap);
        h.add(s->outlineColor);
        h.add(s->outlineWidth);
        h.add(it.object->localRect());
        break;
      }
      case DrawKind::Geometry:
        h.add(it.drawable->geometryVersion());
        break;
    }
  }
  for (const Rect& r : clips_) h.add(r);
  for (const Rect& r : masks_) h.add(r);
  return h.value();
}

void RenderSystem::endOfFrame(Engine&) {
  if (!sweepPictures_) return;
  sweepPictures_ = false;
  TextureStore::instance().unloadUnused();
}

void RenderSystem::render(Engine&) {
  buildDrawList();
  // Pending screenshots force a frame even when drawing is disabled, as on a headless platform;
  // debug lines force one because they are not part of the hash.
  bool want = !screenshots_.empty() || (drawEnabled_ && (frameChanged() || debugEnabled_));
  if (!want || !platform_) {
    if (!platform_) {
      for (const auto& path : screenshots_) logWarning("Screenshot failed (nothing to draw with): " + path);
      screenshots_.clear();
    }
    return;
  }
  if (rasterize()) redraw_ = false;
  if (screenshots_.empty()) return;
  PixelImage img;
  // Read back once after painting; the same image is saved to each requested path.
  bool ok = platform_->readFrame(img);
  for (const auto& path : screenshots_)
    if (!ok || !savePng(img, path)) logWarning("Screenshot failed: " + path);
  screenshots_.clear();
}

// Paints regardless of drawEnabled_ or whether anything changed, and returns false without a
// platform.
bool RenderSystem::captureFrame(PixelImage& out) {
  if (!platform_) return false;
  buildDrawList();
  return rasterize() && platform_->readFrame(out);
}

// Returns the objects under a world point, topmost first, by walking the paint order backwards.
// Particles, which have no drawable, and sprites are passed over.
std::vector<Object*> RenderSystem::raycastUI(Vec2 world) {
  buildDrawList();
  std::vector<Object*> hits;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->drawable || it->drawable->drawKind() == DrawKind::Sprite || !it->drawable->raycastTarget()) continue;
    Object* o = it->object;
    // Tested in the object's own space, so turned and scaled rectangles are hit exactly; the clip
    // below is a world-space box.
    if (!o->isRect() || !o->localRect().contains(o->inverseTransformPoint(world))) continue;
    if (it->clip >= 0 && !clips_[it->clip].contains(world)) continue;
    // An object with two graphics under the point is listed once, at the place of its upper one.
    if (std::find(hits.begin(), hits.end(), o) == hits.end()) hits.push_back(o);
  }
  return hits;
}

}  // namespace ef
