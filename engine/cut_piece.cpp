/*
 * Takes a piece once from whole to cut to landed: cutTo() sets the picture and order first, then
 * starts a tween whose completion marks it landed.
 */
#include "engine/cut_piece.h"

#include "engine/camera.h"
#include "engine/tween.h"

namespace ef {

bool CutPiece::cutTo(Vec2 to, double seconds, const SpriteHandle& picture, int order) {
  if (cut_) return false;
  cut_ = true;
  setPicture(picture);
  setDrawOrder(order);
  tween::move(&object(), to, seconds).ease(Ease::Linear).onComplete([this] {
    // Set before the event, so a subscriber that calls allLanded() counts this piece too.
    landed_ = true;
    Landed();
  });
  return true;
}

void CutPiece::setPicture(const SpriteHandle& picture) {
  if (!picture) return;
  if (auto* image = object().getComponent<Image>()) image->sprite = picture;
  else if (auto* sprite = object().getComponent<SpriteRenderer>()) sprite->setSprite(picture);
}

int CutPiece::drawOrder() const {
  if (auto* canvas = object().getComponent<Canvas>()) return canvas->sortingOrder;
  if (auto* sprite = object().getComponent<SpriteRenderer>()) return sprite->sortingOrder;
  return 0;
}

void CutPiece::setDrawOrder(int order) {
  // The Canvas comes first here as in drawOrder(), so the value written is the one read back.
  if (auto* canvas = object().getComponent<Canvas>()) canvas->sortingOrder = order;
  else if (auto* sprite = object().getComponent<SpriteRenderer>()) sprite->sortingOrder = order;
}

EF_REGISTER_COMPONENT(CutPiece);

}  // namespace ef
