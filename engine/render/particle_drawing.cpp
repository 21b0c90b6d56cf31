/*
 * Turns particles and a drawable's own triangle batches into SDL vertices already in frame pixels.
 * Positions go through the caller's transform, colours become eight-bit values per vertex, and
 * texture coordinates come from the sprite's region of its texture. Both mesh builders append
 * without clearing, so a caller wanting a fresh mesh clears it first.
 */
#include "engine/render/particle_drawing.h"

#include <algorithm>
#include <cmath>

#include "engine/particles.h"

namespace ef {

namespace {

SDL_Color toSdlColor(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace

PixelImage softDot(int size) {
  PixelImage img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255)};
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel centre as a fraction of the radius. At d = 0.7, t is 0.5 and the
      // alpha about 128; in the corners d passes 1, t clamps to 1 and the alpha is 0.
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      // Solid to 40 % of the radius, then a smooth fall to nothing at the rim.
      float t = clamp01((d - 0.4f) / 0.6f);
      float a = 1.0f - t * t * (3 - 2 * t);
      img.pixel(x, y)[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  return img;
}

SpriteHandle particleSprite(const ParticleSettings& s, const SpriteHandle& dot) {
  if (s.texture.empty()) return dot;
  return TextureStore::instance().sprite(s.texture);
}

void meshParticles(Mesh& m, const std::vector<Particle>& particles, const Affine& w2i, const Sprite& sp) {
  UvRect uv = UvRect::of(sp);
  // A sprite of zero width counts as square, which avoids dividing by zero.
  float aspect = sp.rect.w > 0 ? sp.rect.h / sp.rect.w : 1.0f;
  m.vertices.reserve(m.vertices.size() + particles.size() * 4);
  m.indices.reserve(m.indices.size() + particles.size() * 6);
  for (const Particle& p : particles) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    float hw = p.size * 0.5f, hh = hw * aspect;
    float rad = p.rotation * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
    // Half-width and half-height turned by the rotation: size 2 with a 64 by 32 picture gives
    // half-extents 1 and 0.5.
    Vec2 ax{cs * hw, sn * hw}, ay{-sn * hh, cs * hh};
    SDL_Color c = toSdlColor(p.color);
    int b = static_cast<int>(m.vertices.size());
    // Lower-left, lower-right, upper-right, upper-left (world y up; texture v down).
    const Vec2 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay, p.position - ax + ay};
    const Vec2 uvs[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
    for (int k = 0; k < 4; ++k) {
      Vec2 q = w2i.apply(corners[k]);
      m.vertices.push_back(SDL_Vertex{{q.x, q.y}, c, {uvs[k].x, uvs[k].y}});
    }
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
}

void meshBatch(Mesh& m, const DrawBatch& batch, const Affine& toImage, Color tint) {
  UvRect uv = batch.sprite ? UvRect::of(*batch.sprite) : UvRect{};
  int base = static_cast<int>(m.vertices.size());
  for (const DrawVertex& v : batch.vertices) {
    Vec2 q = toImage.apply(v.position);
    // Batch coordinates are relative to the sprite: 0.5 across a region from 0.2 to 0.6 lands on
    // 0.4.
    Vec2 t{lerpf(uv.u0, uv.u1, v.uv.x), lerpf(uv.v0, uv.v1, v.uv.y)};
    m.vertices.push_back(SDL_Vertex{{q.x, q.y}, toSdlColor(v.color * tint), {t.x, t.y}});
  }
  // A triangle with an index out of range is dropped whole, so the rest still reads in threes.
  int n = static_cast<int>(batch.vertices.size());
  auto ok = [n](int i) { return i >= 0 && i < n; };
  // One or two leftover indices are ignored: seven indices make two triangles. Adding to t, rather
  // than subtracting from the unsigned size, keeps an empty list from wrapping round.
  for (size_t t = 0; t + 2 < batch.indices.size(); t += 3) {
    const int* i = &batch.indices[t];
    if (ok(i[0]) && ok(i[1]) && ok(i[2])) m.indices.insert(m.indices.end(), {base + i[0], base + i[1], base + i[2]});
  }
}

}  // namespace ef
