// Meshes for what draws without a sprite renderer: particle systems and drawables that build
// their own triangles (internal to the renderer).
#pragma once

#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/geometry.h"

namespace ef {

struct Particle;
struct ParticleSettings;

/// A white dot whose alpha falls smoothly from the middle to the rim, `size` pixels square: what a
/// particle system without a texture draws.
PixelImage softDot(int size = 64);

/// The picture a system draws with: its texture path through the texture store, else `dot`.
SpriteHandle particleSprite(const ParticleSettings& s, const SpriteHandle& dot);

/// One quad per particle, in frame pixels (`w2i`: world to image points): centred on the
/// particle, `size` world units wide (the picture's proportions kept), turned by its rotation and
/// tinted by its colour. Appends to `m`.
void meshParticles(Mesh& m, const std::vector<Particle>& particles, const Affine& w2i, const Sprite& sp);

/// A drawable's batch carried to frame pixels through `toImage`, its colours times `tint`.
void meshBatch(Mesh& m, const DrawBatch& b, const Affine& toImage, Color tint);

}  // namespace ef
