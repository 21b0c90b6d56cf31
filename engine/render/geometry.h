// Triangle meshes for the drawn pictures, built in the object's local space and then carried to
// frame pixels. Shared by sprites and interface images (internal to the renderer).
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace ef {

struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void clear() { vertices.clear(); indices.clear(); }
  bool empty() const { return indices.empty(); }
  /// Axis-aligned quad `r` (local, y up) showing texture coordinates u0..u1 (left to right) and
  /// v0 (top) .. v1 (bottom).
  void quad(Rect r, float u0, float v0, float u1, float v1);
  /// Triangle fan around vertex `first` (already added) over the vertices after it.
  void fan(int first);
  void vertex(Vec2 p, Vec2 uv);
  /// Carries every position through `m` and sets every colour.
  void finish(const Affine& m, SDL_Color color, size_t from = 0);
};

/// Texture coordinates of a sprite's region: u0, v0 (top-left) and u1, v1 (bottom-right).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  static UvRect of(const Sprite& s);
  /// The part of this region seen through the fraction (fx0..fx1, fy0..fy1 measured from the
  /// bottom-left) of a quad.
  UvRect sub(float fx0, float fy0, float fx1, float fy1) const;
};

/// The whole sprite stretched over `r`.
void meshSimple(Mesh& m, Rect r, const Sprite& s);
/// Nine-slice: corners keep their size (`unitsPerPixel` local units per texture pixel), edges and
/// centre stretch. Corners shrink evenly when `r` is smaller than the two borders.
void meshSliced(Mesh& m, Rect r, const Sprite& s, float unitsPerPixel);
/// The sprite repeated at its own size from the lower-left corner, shifted by `offset` tiles, the
/// last row and column cut. At most `maxTiles` quads (a huge size does not stall the frame).
void meshTiled(Mesh& m, Rect r, const Sprite& s, Vec2 tileSize, Vec2 offset, int maxTiles = 4096);
/// The part of `r` a fill of `amount` (0..1) covers, textured as if the whole sprite covered `r`.
/// `method`/`origin`/`clockwise` follow Image's FillMethod and fillOrigin.
void meshFilled(Mesh& m, Rect r, UvRect uv, int method, int origin, bool clockwise, float amount);

}  // namespace ef
