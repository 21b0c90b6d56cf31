// Turning the draw list into pixels: meshes per item, clips for masks, debug lines on top.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/render/geometry.h"
#include "engine/render/particle_drawing.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui_graphics.h"

namespace ef {

struct RenderSystem::Painter {
  Mesh mesh, outline;
  SpriteHandle white, dot;
  Sprite textFill, textOutline;  // the current text's letters, as sprites for the mesh builder
  std::vector<DrawBatch> batches;
  Painter() {
    PixelImage img{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)};
    white = makeSprite(std::move(img), "white");
    dot = makeSprite(softDot(), "particle dot");
  }
};

RenderSystem::~RenderSystem() { delete painter_; }

namespace {

SDL_Color toSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// World to frame pixels (image points: origin upper-left, y down) through the main camera.
Affine worldToImage(Camera* cam) {
  float ppu = cam ? cam->pixelsPerUnit() : kPixelsPerUnit;
  Affine toImage{ppu, 0, 0, -ppu, kRefWidth * 0.5f, kRefHeight * 0.5f};
  return cam ? toImage * cam->object().worldToLocal() : toImage;
}

SDL_Rect imageRect(const Affine& w2i, Rect world) {
  Vec2 a = w2i.apply(world.min()), b = w2i.apply(world.max());
  int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) + 0.5f));
  int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) + 0.5f));
  int x1 = static_cast<int>(std::floor(std::max(a.x, b.x) + 0.5f));
  int y1 = static_cast<int>(std::floor(std::max(a.y, b.y) + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect clipBoth(const SDL_Rect& a, const SDL_Rect* b) {
  if (!b) return a;
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, b, &out)) return {0, 0, 0, 0};
  return out;
}

// Upright quads go through the renderer's copy path: the software renderer blits them many
// times faster than it fills triangles. Anything turned, or a fan, stays a triangle mesh.
// A quarter-turned quad (0→1 vertical, 0→3 horizontal) goes the same way, turned by the blit:
// SDL's own software geometry path takes it for an upright rectangle and blits the picture
// unturned and squashed into it.
bool copyQuarterTurnedQuad(SDL_Renderer* r, SDL_Texture* tex, int tw, int th, const SDL_Vertex* v) {
  const auto& p0 = v[0].position; const auto& p1 = v[1].position;
  const auto& p2 = v[2].position; const auto& p3 = v[3].position;
  if (p0.x != p1.x || p2.x != p3.x || p0.y != p3.y || p1.y != p2.y) return false;
  if (p1.y == p0.y || p3.x == p0.x) return false;
  // Only a whole picture region laid out as Mesh::quad does (u along 0→1, v along 0→3), not a
  // fill's wedge that happens to have four corners on a grid.
  const auto& t0 = v[0].tex_coord; const auto& t1 = v[1].tex_coord;
  const auto& t2 = v[2].tex_coord; const auto& t3 = v[3].tex_coord;
  if (t0.y != t1.y || t3.y != t2.y || t0.x != t3.x || t1.x != t2.x) return false;
  // Unturned, 0→1 runs right and 0→3 up (y runs down); turned clockwise by `angle` (image
  // points), 0→1 runs down for +90 and up for −90, and 0→3 then runs right for +90, left for −90.
  const double angle = p1.y > p0.y ? 90 : -90;
  const bool mirrored = angle > 0 ? p3.x < p0.x : p3.x > p0.x;
  const float along = std::fabs(p1.y - p0.y), across = std::fabs(p3.x - p0.x);
  const float cx = (p0.x + p2.x) * 0.5f, cy = (p0.y + p2.y) * 0.5f;
  SDL_FRect dst{cx - along * 0.5f, cy - across * 0.5f, along, across};
  float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, vb = v[0].tex_coord.y, vt = v[3].tex_coord.y;
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(vt * th)),
               static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((vb - vt) * th))};
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;  // nothing to show
  return SDL_RenderCopyExF(r, tex, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE) == 0;
}

bool copyQuad(SDL_Renderer* r, SDL_Texture* tex, int tw, int th, const SDL_Vertex* v) {
  const auto& p0 = v[0].position; const auto& p1 = v[1].position;
  const auto& p2 = v[2].position; const auto& p3 = v[3].position;
  if (p0.y != p1.y || p2.y != p3.y || p0.x != p3.x || p1.x != p2.x) return copyQuarterTurnedQuad(r, tex, tw, th, v);
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  if (p1.x < p0.x) flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_HORIZONTAL);
  if (p3.y > p0.y) flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_VERTICAL);  // y runs down
  SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p3.y), std::fabs(p1.x - p0.x), std::fabs(p3.y - p0.y)};
  float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, vb = v[0].tex_coord.y, vt = v[3].tex_coord.y;
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(vt * th)),
               static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((vb - vt) * th))};
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;  // nothing to show
  return SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, flip) == 0;
}

bool isQuadList(const Mesh& m) {
  if (m.indices.size() != m.vertices.size() / 4 * 6 || m.vertices.size() % 4 != 0) return false;
  for (size_t q = 0; q < m.vertices.size() / 4; ++q) {
    const int* i = &m.indices[q * 6];
    int b = static_cast<int>(q * 4);
    if (i[0] != b || i[1] != b + 1 || i[2] != b + 2 || i[3] != b || i[4] != b + 2 || i[5] != b + 3) return false;
  }
  return true;
}

void drawMesh(SDL_Renderer* r, Mesh& m, const Sprite& s) {
  if (m.empty()) return;
  SDL_Texture* tex = s.texture ? s.texture->sdl(r) : nullptr;
  if (tex && isQuadList(m)) {
    SDL_Color c = m.vertices[0].color;  // one colour per mesh
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    int tw = s.texture->width(), th = s.texture->height();
    std::vector<int> rest;
    for (size_t q = 0; q < m.vertices.size() / 4; ++q)
      if (!copyQuad(r, tex, tw, th, &m.vertices[q * 4]))
        for (int k = 0; k < 6; ++k) rest.push_back(m.indices[q * 6 + k]);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    if (!rest.empty())
      SDL_RenderGeometry(r, tex, m.vertices.data(), static_cast<int>(m.vertices.size()), rest.data(),
                         static_cast<int>(rest.size()));
    return;
  }
  SDL_RenderGeometry(r, tex, m.vertices.data(), static_cast<int>(m.vertices.size()), m.indices.data(),
                     static_cast<int>(m.indices.size()));
}

// Builds the item's mesh in frame pixels; returns the sprite whose texture it uses (null: nothing).
const Sprite* buildMesh(const DrawItem& it, const Affine& w2i, Mesh& m, const Sprite& white, Mesh* outline,
                        const Sprite** outlineSprite, Sprite& fill, Sprite& line) {
  m.clear();
  Object& o = *it.object;
  Affine toImage = w2i * o.localToWorld();
  switch (it.drawable->drawKind()) {
    case DrawKind::Sprite: {
      auto* s = static_cast<SpriteRenderer*>(it.drawable);
      const Sprite& sp = *s->sprite;
      Rect b = s->localBounds();
      bool scroll = s->uvOffset.x != 0 || s->uvOffset.y != 0;
      if (s->drawMode == SpriteDrawMode::Tiled || (s->drawMode == SpriteDrawMode::Simple && scroll))
        meshTiled(m, b, sp, sp.worldSize(), s->uvOffset);
      else if (s->drawMode == SpriteDrawMode::Sliced)
        meshSliced(m, b, sp, 1.0f / sp.pixelsPerUnit);
      else
        meshSimple(m, b, sp);
      Affine flip{s->flipX ? -1.0f : 1.0f, 0, 0, s->flipY ? -1.0f : 1.0f, 0, 0};
      m.finish(toImage * flip, toSdl(s->color()));
      return &sp;
    }
    case DrawKind::Image: {
      auto* img = static_cast<Image*>(it.drawable);
      const Sprite& sp = img->sprite ? *img->sprite : white;
      Rect r = img->drawRect();
      float k = kPixelsPerUnit / sp.pixelsPerUnit;  // reference pixels per texture pixel
      bool scroll = img->uvOffset.x != 0 || img->uvOffset.y != 0;
      switch (img->type) {
        case ImageType::Sliced: meshSliced(m, r, sp, k); break;
        case ImageType::Tiled: meshTiled(m, r, sp, {sp.rect.w * k, sp.rect.h * k}, img->uvOffset); break;
        case ImageType::Filled:
          meshFilled(m, r, UvRect::of(sp), static_cast<int>(img->fillMethod), img->fillOrigin, img->fillClockwise,
                     img->fillAmount());
          break;
        case ImageType::Simple:
          if (scroll) meshTiled(m, r, sp, r.size(), img->uvOffset);
          else meshSimple(m, r, sp);
          break;
      }
      m.finish(toImage, toSdl(img->color()));
      return &sp;
    }
    case DrawKind::Geometry:
      return nullptr;  // drawn batch by batch (drawOwnGeometry)
    case DrawKind::Text: {
      auto* t = static_cast<Text*>(it.drawable);
      const Text::Rendered& rd = t->rendered();
      if (!rd.fill) return nullptr;
      fill.texture = rd.fill;
      fill.rect = {0, 0, float(rd.fill->width()), float(rd.fill->height())};
      Rect r = o.localRect();
      float w = fill.rect.w, h = fill.rect.h;
      int col = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
      float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
      float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
      // Whole reference pixels keep the letters crisp at the reference scale.
      x = std::round(x);
      y = std::round(y);
      if (rd.outline && outline) {
        outline->clear();
        line.texture = rd.outline;
        line.rect = {0, 0, float(rd.outline->width()), float(rd.outline->height())};
        float ow = static_cast<float>(t->outlineWidth);
        meshSimple(*outline, {x - ow, y - ow, line.rect.w, line.rect.h}, line);
        Color oc = t->outlineColor;
        oc.a *= t->color().a;
        outline->finish(toImage, toSdl(oc));
        *outlineSprite = &line;
      }
      meshSimple(m, {x, y, w, h}, fill);
      m.finish(toImage, toSdl(t->color()));
      return &fill;
    }
  }
  return nullptr;
}

// Per-vertex colours: always triangles (the copy path tints a whole quad with one colour).
void drawTriangles(SDL_Renderer* r, const Mesh& m, SDL_Texture* tex) {
  if (m.empty()) return;
  SDL_RenderGeometry(r, tex, m.vertices.data(), static_cast<int>(m.vertices.size()), m.indices.data(),
                     static_cast<int>(m.indices.size()));
}

}  // namespace

// Particle systems and drawables with their own triangles; no sprite masks apply to them.
void RenderSystem::drawOwnGeometry(const DrawItem& it, const Affine& w2i, const SDL_Rect& clip) {
  SDL_Renderer* r = platform_->renderer();
  Mesh& m = painter_->mesh;
  SDL_RenderSetClipRect(r, &clip);
  if (it.particles) {
    SpriteHandle sp = particleSprite(it.particles->settings(), painter_->dot);
    m.clear();
    meshParticles(m, it.particles->particles(), w2i, *sp);
    drawTriangles(r, m, sp->texture ? sp->texture->sdl(r) : nullptr);
    return;
  }
  painter_->batches.clear();
  it.drawable->geometry(painter_->batches);
  Affine toImage = w2i * it.object->localToWorld();
  for (const DrawBatch& b : painter_->batches) {
    m.clear();
    meshBatch(m, b, toImage, it.drawable->color());
    const Sprite& sp = b.sprite ? *b.sprite : *painter_->white;
    drawTriangles(r, m, sp.texture ? sp.texture->sdl(r) : nullptr);
  }
  painter_->batches.clear();  // batches hold sprites; do not keep them alive between frames
}

bool RenderSystem::rasterize() {
  if (!platform_) return false;
  if (!painter_) painter_ = new Painter();
  SDL_Renderer* r = platform_->renderer();
  if (!r) return false;
  Camera* cam = Camera::main();
  platform_->beginDraw(cam ? cam->backgroundColor : Color::black());
  Affine w2i = worldToImage(cam);
  const SDL_Rect frame{0, 0, kRefWidth, kRefHeight};
  Mesh& outline = painter_->outline;
  for (const DrawItem& it : items_) {
    if (it.particles || it.drawable->drawKind() == DrawKind::Geometry) {
      SDL_Rect base = it.clip >= 0 ? clipBoth(imageRect(w2i, clips_[it.clip]), &frame) : frame;
      if (base.w > 0 && base.h > 0) drawOwnGeometry(it, w2i, base);
      continue;
    }
    const Sprite* outlineSprite = nullptr;
    const Sprite* sp = buildMesh(it, w2i, painter_->mesh, *painter_->white, &outline, &outlineSprite,
                                 painter_->textFill, painter_->textOutline);
    if (!sp) continue;
    SDL_Rect base = it.clip >= 0 ? clipBoth(imageRect(w2i, clips_[it.clip]), &frame) : frame;
    // Sprite masks cut to their bounding boxes: inside draws once per mask, outside draws the
    // (up to four) bands around the first mask.
    std::vector<SDL_Rect> regions;
    MaskInteraction mi = MaskInteraction::None;
    if (it.drawable->drawKind() == DrawKind::Sprite)
      mi = static_cast<SpriteRenderer*>(it.drawable)->maskInteraction;
    else if (it.drawable->drawKind() == DrawKind::Image)
      mi = static_cast<Image*>(it.drawable)->maskInteraction;
    if (mi == MaskInteraction::None || masks_.empty()) {
      if (mi != MaskInteraction::VisibleInsideMask) regions.push_back(base);
    } else if (mi == MaskInteraction::VisibleInsideMask) {
      for (const Rect& m : masks_) regions.push_back(clipBoth(imageRect(w2i, m), &base));
    } else {
      SDL_Rect m = imageRect(w2i, masks_.front());
      SDL_Rect bands[4] = {{0, 0, kRefWidth, m.y},
                           {0, m.y + m.h, kRefWidth, kRefHeight - m.y - m.h},
                           {0, m.y, m.x, m.h},
                           {m.x + m.w, m.y, kRefWidth - m.x - m.w, m.h}};
      for (const SDL_Rect& b : bands) regions.push_back(clipBoth(b, &base));
    }
    for (const SDL_Rect& reg : regions) {
      if (reg.w <= 0 || reg.h <= 0) continue;
      SDL_RenderSetClipRect(r, &reg);
      if (outlineSprite) drawMesh(r, outline, *outlineSprite);
      drawMesh(r, painter_->mesh, *sp);
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  painter_->textFill.texture.reset();  // letters belong to their Text; do not keep them alive
  painter_->textOutline.texture.reset();
  if (debugEnabled_ && debugLines_) {
    std::vector<std::pair<Vec2, Vec2>> lines;
    debugLines_(lines);
    SDL_Color c = toSdl(debugColor);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    for (auto& [a, b] : lines) {
      Vec2 p = w2i.apply(a), q = w2i.apply(b);
      SDL_RenderDrawLineF(r, p.x, p.y, q.x, q.y);
    }
  }
  platform_->present();
  drawnHash_ = listHash_;
  ++framesDrawn_;
  return true;
}

}  // namespace ef
