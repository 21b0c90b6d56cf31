/*
 * Turns rectangles and sprite regions into triangles appended to a Mesh, working in local space
 * with y up. The mesh functions pick positions and matching texture coordinates, then add them as
 * quads or, for radial fills, as one fan. Texture v runs downward, so the v ends are swapped
 * wherever a height is turned into a coordinate. Mesh::finish comes last, moving the vertices
 * through a transform and replacing the white they were created with.
 */
#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace ef {

void Mesh::vertex(Vec2 p, Vec2 uv) {
  vertices.push_back(SDL_Vertex{{p.x, p.y}, {255, 255, 255, 255}, {uv.x, uv.y}});
}

void Mesh::quad(Rect r, float u0, float v0, float u1, float v1) {
  if (r.w <= 0 || r.h <= 0) return;
  // Indices count from the vertices already present, so many quads can share one mesh.
  int b = static_cast<int>(vertices.size());
  vertex({r.x, r.y}, {u0, v1});
  vertex({r.x + r.w, r.y}, {u1, v1});
  vertex({r.x + r.w, r.y + r.h}, {u1, v0});
  vertex({r.x, r.y + r.h}, {u0, v0});
  indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// Takes in everything up to the end of the vertex list, so call it before adding other shapes.
// With first = 4 and 8 vertices it adds (4, 5, 6) and (4, 6, 7).
void Mesh::fan(int first) {
  int n = static_cast<int>(vertices.size());
  for (int i = first + 1; i + 1 < n; ++i) indices.insert(indices.end(), {first, i, i + 1});
}

// Vertices before `from` keep their position and colour. Running it twice over the same vertices
// would apply the transform twice.
void Mesh::finish(const Affine& m, SDL_Color color, size_t from) {
  for (size_t i = from; i < vertices.size(); ++i) {
    auto& v = vertices[i];
    Vec2 p = m.apply({v.position.x, v.position.y});
    v.position = {p.x, p.y};
    v.color = color;
  }
}

UvRect UvRect::of(const Sprite& s) {
  float tw = s.texture ? static_cast<float>(s.texture->width()) : 1.0f;
  float th = s.texture ? static_cast<float>(s.texture->height()) : 1.0f;
  return {s.rect.x / tw, s.rect.y / th, (s.rect.x + s.rect.w) / tw, (s.rect.y + s.rect.h) / th};
}

UvRect UvRect::sub(float fx0, float fy0, float fx1, float fy1) const {
  // y fractions count from the bottom, texture v from the top.
  return {lerpf(u0, u1, fx0), lerpf(v1, v0, fy1), lerpf(u0, u1, fx1), lerpf(v1, v0, fy0)};
}

void meshSimple(Mesh& m, Rect r, const Sprite& s) {
  UvRect uv = UvRect::of(s);
  m.quad(r, uv.u0, uv.v0, uv.u1, uv.v1);
}

void meshSliced(Mesh& m, Rect r, const Sprite& s, float unitsPerPixel) {
  if (!s.hasBorder()) return meshSimple(m, r, s);
  UvRect uv = UvRect::of(s);
  float tw = s.texture ? static_cast<float>(s.texture->width()) : 1.0f;
  float th = s.texture ? static_cast<float>(s.texture->height()) : 1.0f;
  float bl = s.border[0] * unitsPerPixel, bb = s.border[1] * unitsPerPixel;
  float br = s.border[2] * unitsPerPixel, bt = s.border[3] * unitsPerPixel;
  // Borders wider than the rectangle are scaled down together so the corners meet instead of
  // overlapping: two of 52 in a width of 52 give k = 0.5 and 26 each.
  if (bl + br > r.w && bl + br > 0) { float k = r.w / (bl + br); bl *= k; br *= k; }
  if (bb + bt > r.h && bb + bt > 0) { float k = r.h / (bb + bt); bb *= k; bt *= k; }
  float xs[4] = {r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
  float ys[4] = {r.y, r.y + bb, r.y + r.h - bt, r.y + r.h};
  float us[4] = {uv.u0, uv.u0 + s.border[0] / tw, uv.u1 - s.border[2] / tw, uv.u1};
  float vs[4] = {uv.v1, uv.v1 - s.border[1] / th, uv.v0 + s.border[3] / th, uv.v0};  // bottom up
  // Cells with no width or height, such as those of a zero border, are dropped by quad().
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      m.quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j + 1], us[i + 1], vs[j]);
}

void meshTiled(Mesh& m, Rect r, const Sprite& s, Vec2 tile, Vec2 offset, int maxTiles) {
  if (tile.x <= 0 || tile.y <= 0 || r.w <= 0 || r.h <= 0) return;
  UvRect uv = UvRect::of(s);
  // Work in tile units: q runs from the offset to offset + size/tile; whole numbers are seams.
  float qx0 = offset.x - std::floor(offset.x), qy0 = offset.y - std::floor(offset.y);
  // A width of 5 with tiles of 2 and an offset of 0.25 runs from 0.25 to 2.75, giving columns
  // 0.75, 1 and 0.75 tiles wide.
  float qx1 = qx0 + r.w / tile.x, qy1 = qy0 + r.h / tile.y;
  if ((std::ceil(qx1) * std::ceil(qy1)) > static_cast<float>(maxTiles)) {
    // Too many repeats to draw one by one: fall back to a single stretched copy.
    return meshSimple(m, r, s);
  }
  for (float ky = 0; ky < qy1; ky += 1) {
    float y0 = std::max(ky, qy0), y1 = std::min(ky + 1, qy1);
    if (y1 <= y0) continue;
    for (float kx = 0; kx < qx1; kx += 1) {
      float x0 = std::max(kx, qx0), x1 = std::min(kx + 1, qx1);
      if (x1 <= x0) continue;
      Rect cell{r.x + (x0 - qx0) * tile.x, r.y + (y0 - qy0) * tile.y, (x1 - x0) * tile.x, (y1 - y0) * tile.y};
      UvRect t = uv.sub(x0 - kx, y0 - ky, x1 - kx, y1 - ky);
      m.quad(cell, t.u0, t.v0, t.u1, t.v1);
    }
  }
}

namespace {

// Where a ray from `o` (inside or on the edge of `r`) at `deg` leaves `r`.
Vec2 rayExit(Rect r, Vec2 o, float deg) {
  float a = deg * kDegToRad;
  Vec2 d{std::cos(a), std::sin(a)};
  // Each side the ray heads towards gives a distance, and the smallest is the side it meets first.
  // Nearly parallel sides are skipped to avoid dividing by almost zero.
  float s = 1e30f;
  if (d.x > 1e-6f) s = std::min(s, (r.x + r.w - o.x) / d.x);
  if (d.x < -1e-6f) s = std::min(s, (r.x - o.x) / d.x);
  if (d.y > 1e-6f) s = std::min(s, (r.y + r.h - o.y) / d.y);
  if (d.y < -1e-6f) s = std::min(s, (r.y - o.y) / d.y);
  s = std::max(s, 0.0f);
  Vec2 p = o + d * s;
  return {std::clamp(p.x, r.x, r.x + r.w), std::clamp(p.y, r.y, r.y + r.h)};
}

// Divides by the size of `r`, so it must not be empty; meshFilled returns early in that case.
Vec2 uvAt(Rect r, const UvRect& uv, Vec2 p) {
  float fx = (p.x - r.x) / r.w, fy = (p.y - r.y) / r.h;
  return {lerpf(uv.u0, uv.u1, fx), lerpf(uv.v1, uv.v0, fy)};
}

}  // namespace

void meshFilled(Mesh& m, Rect r, UvRect uv, int method, int origin, bool clockwise, float amount) {
  amount = clamp01(amount);
  if (amount <= 0 || r.w <= 0 || r.h <= 0) return;
  // Keeps the origin within the four-entry tables below.
  origin &= 3;
  if (method == 0 || method == 1) {  // Horizontal, Vertical
    // An amount of 0.25 covers 0.75 to 1 for origin 1, and 0 to 0.25 for the other origins.
    float f0 = origin == 1 ? 1 - amount : 0, f1 = origin == 1 ? 1 : amount;
    Rect q = method == 0 ? Rect{r.x + r.w * f0, r.y, r.w * (f1 - f0), r.h}
                         : Rect{r.x, r.y + r.h * f0, r.w, r.h * (f1 - f0)};
    UvRect t = method == 0 ? uv.sub(f0, 0, f1, 1) : uv.sub(0, f0, 1, f1);
    m.quad(q, t.u0, t.v0, t.u1, t.v1);
    return;
  }
  Vec2 o;
  float lo = 0, range = 360;
  Vec2 c = r.center();
  if (method == 2) {  // Radial90: about a corner
    // Angles are in degrees, counter-clockwise from the right. Each entry is where the quarter
    // turn into the rectangle begins: the top-left corner covers -90 to 0.
    static const float los[4] = {0, -90, 180, 90};
    Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    o = corners[origin];
    lo = los[origin];
    range = 90;
  } else if (method == 3) {  // Radial180: about the middle of an edge
    static const float los[4] = {0, -90, 180, 90};
    Vec2 mids[4] = {{c.x, r.y}, {r.x, c.y}, {c.x, r.y + r.h}, {r.x + r.w, c.y}};
    o = mids[origin];
    lo = los[origin];
    range = 180;
  } else {  // Radial360: about the centre, starting at the origin's side
    static const float starts[4] = {-90, 0, 90, 180};
    o = c;
    lo = starts[origin];
  }
  float dir = clockwise ? -1.0f : 1.0f;
  // A clockwise quarter or half fill begins at the far end of its range, while a full circle
  // starts at the same angle either way.
  float start = (method == 4 || !clockwise) ? lo : lo + range;
  float sweep = amount * range;
  std::vector<float> rel{0.0f, sweep};
  Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  // Corners passed by the sweep become fan points too; without them, the outline would cut
  // straight across between the two end rays.
  for (Vec2 k : corners) {
    Vec2 d = k - o;
    // For Radial90 one corner is the pivot itself and has no direction.
    if (d.lengthSquared() < 1e-12f) continue;
    float a = std::atan2(d.y, d.x) * kRadToDeg;
    // Adding 720 keeps fmod's input positive. On a square with method 4, origin 2, clockwise and
    // amount 0.7, start is 90 and sweep 252: the corners land at 45, 135, 225 and 315, and the
    // last is left out.
    float t = std::fmod(dir * (a - start) + 720.0f, 360.0f);
    if (t > 1e-4f && t < sweep - 1e-4f) rel.push_back(t);
  }
  // The fan joins neighbouring points, so they must follow the sweep in order.
  std::sort(rel.begin(), rel.end());
  int first = static_cast<int>(m.vertices.size());
  m.vertex(o, uvAt(r, uv, o));
  for (float t : rel) {
    Vec2 p = rayExit(r, o, start + dir * t);
    m.vertex(p, uvAt(r, uv, p));
  }
  m.fan(first);
}

}  // namespace ef
