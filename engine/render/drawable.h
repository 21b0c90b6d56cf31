// What every drawn component shares: a tint colour, a kind for the draw list, and the sorting
// layer table. Sprites, interface images and texts derive from Drawable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/props.h"
#include "engine/render/texture.h"

namespace ef {

class FieldVisitor;

/// How a sprite or an interface image meets the scene's sprite masks (SpriteMask): not at all,
/// drawn only inside them, or drawn only outside the first one.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

/// Geometry: the component builds its own textured triangles (page curls and the like).
enum class DrawKind { Sprite, Image, Text, Geometry };

/// Triangles a Geometry drawable hands to the renderer. Positions are in the object's local
/// space (world units for world objects, reference pixels for interface objects); `uv` is a
/// fraction of the sprite's region (0,0 top-left, 1,1 bottom-right); vertex colours are
/// multiplied by the drawable's tint. A null sprite draws plain colour.
struct DrawVertex {
  Vec2 position;
  Vec2 uv;
  Color color = Color::white();
};
struct DrawBatch {
  SpriteHandle sprite;
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;  ///< three per triangle, into `vertices`
};

class Drawable : public Component, public HasColor {
 public:
  virtual DrawKind drawKind() const = 0;
  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }
  /// Interface elements only: takes part in raycastUI (pointer presses on the interface).
  virtual bool raycastTarget() const { return false; }
  /// Geometry drawables: the batches of this frame, bottom first (appended to `out`).
  virtual void geometry(std::vector<DrawBatch>& /*out*/) const {}
  /// Geometry drawables: changes whenever what `geometry` would give changes (frame fingerprint).
  virtual uint64_t geometryVersion() const { return 0; }

 protected:
  Color color_ = Color::white();
};

/// Sorting layers by name, bottom to top. Unknown names sort as "Default".
class SortingLayers {
 public:
  /// Replaces the table (bottom first). "Default" is added at the bottom if missing.
  static void set(std::vector<std::string> bottomToTop);
  static const std::vector<std::string>& names();
  /// Position of `name` in the table (0 = bottom).
  static int index(std::string_view name);
  /// Changes each time the table is replaced (lets renderers cache their index).
  static unsigned version();

  /// A remembered look-up: `index(name)` costs one string compare while name and table stay.
  class Cache {
   public:
    int index(const std::string& name) const {
      if (version_ != version() || name != name_) {
        name_ = name;
        version_ = version();
        index_ = SortingLayers::index(name);
      }
      return index_;
    }

   private:
    mutable std::string name_;
    mutable unsigned version_ = 0;
    mutable int index_ = 0;
  };
};

/// Declares a sprite field coded as its asset path (loaded through TextureStore::instance()).
void spriteField(FieldVisitor& v, const char* name, SpriteHandle& sprite);
/// Declares a list of sprites, coded as an array of asset paths.
void spriteListField(FieldVisitor& v, const char* name, std::vector<SpriteHandle>& list);

}  // namespace ef
