// Drawing, in one include: textures and sprites, world sprites and masks, interface images and
// texts, and the render system that orders and draws them.
#pragma once

#include "engine/render/drawable.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_graphics.h"

namespace ef {

class Engine;
/// Registers the "EngineDemo" scene: a sky, a sun, hills, a spinning flower and an interface
/// panel with a dial, showing that sprites, canvases and texts draw together. Also registers
/// "EngineDemoStill", the same picture with nothing moving: an idle frame to measure.
void registerEngineDemo(Engine& engine);
/// Registers the "MediaDemo" scene: the game's SVG art with confetti, an animator, tweens, an
/// erase mask and a page flip, all in motion (interactive in the window).
void registerMediaDemo(Engine& engine);

}  // namespace ef
