// The game host the core and the levels call (core/game_host.h), filled in here at start-up: the
// live scene's interface controller, framework sounds, vibrator, camera shake and drop-target
// markers. Each call finds the scene's object anew, so a scene without one is simply skipped.
#include "core/game_host.h"

#include "engine/engine.h"
#include "presentation/effects/camera_shake.h"
#include "presentation/effects/generel_ref.h"
#include "presentation/sfx_vfx_manager.h"
#include "presentation/vibration.h"
#include "ui/ui_manager.h"

namespace everyfix {

namespace {

// Keeps no state and no scene pointers of its own, so one object can serve scene after scene while
// the controllers behind it come and go.
class InterfaceHost final : public GameHost {
 public:
  // With no interface controller the player counts as not leaving.
  bool playerLeaving() const override { return UiManager::instance && UiManager::instance->isClickHome; }
  void clearPlayerLeaving() override {
    if (UiManager::instance) UiManager::instance->isClickHome = false;
  }
  // False means that no controller took the request and no switch was started, so the caller still
  // has to act on it.
  bool switchScene(const std::string& scene, bool showAds) override {
    if (!UiManager::instance) return false;
    UiManager::instance->SwitchScene(scene, showAds);
    return true;
  }
  void setLevelText(const std::string& text) override {
    if (auto* ui = UiManager::instance; ui && ui->levelNumberText) ui->levelNumberText->setText(text);
  }
  void openDialogue(FlowDialogue d) override {
    auto* ui = UiManager::instance;
    if (!ui) return;
    // There is no default case: a value outside these four opens nothing.
    switch (d) {
      case FlowDialogue::chapter: ui->OPEN_DIALOGUE(ui->chapterDialogue); break;
      case FlowDialogue::levelFail: ui->OPEN_DIALOGUE(ui->levelFailDialogue); break;
      case FlowDialogue::rate: ui->OPEN_DIALOGUE(ui->rate_us_dialogue); break;
      case FlowDialogue::levelComplete: ui->OPEN_DIALOGUE(ui->levelcompleteDialogue); break;
    }
  }
  // For a dialogue the caller already holds, so it needs no FlowDialogue value.
  void openDialogue(ef::Object& dialogue) override {
    if (UiManager::instance) UiManager::instance->OPEN_DIALOGUE(&dialogue);
  }
  void pickPraisePicture() override {
    if (UiManager::instance) UiManager::instance->RandomizeMarvelousPng();
  }

  void playSound(FlowSound s) override {
    auto* sfx = SFX_VFXManager::instance;
    if (!sfx) return;
    switch (s) {
      case FlowSound::thumbsUp: sfx->PlaySound(sfx->thumbsUpSound); break;
      case FlowSound::bell: sfx->PlaySound(sfx->bellSound); break;
      case FlowSound::receiveItem: sfx->PlaySound(sfx->receiveItemSound); break;
      case FlowSound::gameCompletion: sfx->PlayGameCompletionSound(); break;
    }
  }
  void playLevelCompletionParticles() override {
    if (auto* sfx = SFX_VFXManager::instance) sfx->PlayLevelCompletionParticles();
  }
  // The vibration calls are static and need no scene object, hence no null check here.
  void vibrate(VibrationType::vibType type, bool loop) override { MyVibrator::Play(type, loop); }
  void stopVibration() override { MyVibrator::Stop(); }
  void shakeCamera() override {
    if (CameraShake::instance) CameraShake::instance->TriggerShake();
  }
  // Null has two meanings: the target carries no GenerelRef, or its targetPos is empty. Callers
  // must expect it.
  ef::Object* dropTargetOf(const ef::Object& target) override {
    auto* ref = target.getComponent<GenerelRef>();
    return ref ? ref->targetPos.get() : nullptr;
  }
};

// Static storage keeps the installed pointer valid for the whole run. The host stays above the
// flag because globals in one file are initialised in order of declaration; the flag exists only
// to run install() before main's work, and the comma expression gives it its value.
InterfaceHost interfaceHost;
const bool interfaceHostInstalled = (GameHost::install(&interfaceHost), true);

}  // namespace

}  // namespace everyfix
