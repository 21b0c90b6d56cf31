/*
 * Raises a screw for as long as its isStart flag is set, and finishes it once. StartTighten sets
 * the flag, update adds one step a frame, and StopTighten clears it without touching the height,
 * so a later turn goes on from there. Reaching homeY leads to home(), whose isOk makes
 * StartTighten refuse the screw from then on.
 */
#include "levels/Level28_ScrewLevel/Level28_Screw.h"

#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "levels/Level28_ScrewLevel/Level28_ScrewDriver.h"
#include "levels/Level28_ScrewLevel/Level28_ScrewLevel.h"

namespace everyfix {

void Level28_Screw::start() {
  rt = &object();
  if (!rawImg) {
    for (int i = 0; i < object().childCount() && !rawImg; ++i) rawImg = object().child(i)->getComponent<ef::Image>();
  }
  if (!imageMaterial) imageMaterial = rawImg;
}

void Level28_Screw::StartTighten() {
  // A second entry while turning must not start a second turning.
  if (isStart || isOk) return;
  isStart = true;
  if (levelController) levelController->SetRotatingVolume(true);
  Level::vibrate(VibrationType::rigid, true);
}

void Level28_Screw::StopTighten() {
  if (levelController) levelController->SetRotatingVolume(false);
  isStart = false;
  Level::stopVibration();
}

void Level28_Screw::update() {
  if (!isStart) return;
  ef::Vec2 p = object().anchoredPosition();
  if (p.y < homeY) {
    p.y += turnSpeed * ef::Time::deltaTime();
    // A 0.05 s frame at speed 120 adds 6, so a screw 2 below homeY would overshoot without this
    // clamp.
    if (p.y > homeY) p.y = homeY;
    object().setAnchoredPosition(p);
    if (imageMaterial) imageMaterial->uvOffset = {1, static_cast<float>(ef::Time::time()) * scrollSpeed};
  }
  // Outside the branch above, so a screw started at or over homeY is finished too.
  if (p.y >= homeY) home();
}

void Level28_Screw::home() {
  Level::stopVibration();
  if (levelController) levelController->SetRotatingVolume(false);
  ef::Vec2 p = object().anchoredPosition();
  p.y = homeY;
  object().setAnchoredPosition(p);
  isStart = false;
  // Release() does not call StopTighten, so the vibration, volume and isStart are wound up above.
  if (levelController && levelController->_driver) levelController->_driver->Release();
  isOk = true;
  if (levelController) levelController->PlayRoateEndSound();
  Level::vibrate(VibrationType::success);
}

void Level28_Screw::fields(ef::FieldVisitor& v) {
  v.field("levelController", levelController);
  v.field("rawImg", rawImg);
  v.field("imageMaterial", imageMaterial);
  v.field("isOk", isOk);
  v.field("scrollSpeed", scrollSpeed);
  v.field("turnSpeed", turnSpeed);
  v.field("homeY", homeY);
  v.field("isStart", isStart);
}

EF_REGISTER_COMPONENT(Level28_Screw);

}  // namespace everyfix
