// One hook of the key board. Every frame it looks for a key around its peg (a circle query on the
// keys' layer) and tells the key whether it is its own: a key is placed when its identity pair
// equals the hook's, in either order. The hang sound and the success buzz come once per arrival.
//
// Several keys can overlap the circle at once (one hanging, one carried past): the hook takes the
// key nearest its peg, so the answer never depends on the order the colliders were made in.
#pragma once

#include <vector>

#include "engine/component.h"

namespace everyfix {

class Level45_Key;
class Level45_KeySort;

class Level45_KeyHanger : public ef::Component {
 public:
  EF_COMPONENT(Level45_KeyHanger)

  static constexpr float kSearchRadius = 0.35f;  ///< world units around the hook's position

  Level45_KeySort* levelController = nullptr;
  Level45_Key* curKey = nullptr;   ///< key found at the hook this frame, or none
  Level45_Key* lastKey = nullptr;  ///< matching key of the previous frame (one sound per arrival)
  int targetLayer = 0;             ///< layer mask (bit i = layer i) searched for keys
  std::vector<int> Order{0, 0};    ///< identity pair

  /// Whether a key's pair fits a hook's pair, either way round. Pairs must hold two numbers.
  static bool Matches(const std::vector<int>& key, const std::vector<int>& hook);
  /// The search of one frame (what update runs until the level is won).
  void Search();

  void update() override;
  void fields(ef::FieldVisitor& v) override;

 private:
  Level45_Key* nearestKey();
};

}  // namespace everyfix
