// Link shim while the interface controller, the framework sounds and the vibrator are being
// built on their own branch: weak, do-nothing definitions of the few operations the level flow
// calls, so the flow builds and its unit tests run meanwhile. The real definitions replace these
// at link time; this file goes away when that branch is merged.
#include "presentation/sfx_vfx_manager.h"
#include "presentation/vibration.h"
#include "ui/ui_manager.h"

namespace everyfix {

#define EF_WEAK __attribute__((weak))
EF_WEAK UiManager* UiManager::instance = nullptr;
EF_WEAK void UiManager::OPEN_DIALOGUE(ef::Object*) {}
EF_WEAK void UiManager::SwitchScene(const std::string&, bool) {}
EF_WEAK void UiManager::RandomizeMarvelousPng() {}
EF_WEAK void UiManager::OnclickReplay() {}
EF_WEAK SFX_VFXManager* SFX_VFXManager::instance = nullptr;
EF_WEAK void SFX_VFXManager::PlaySound(const std::string&, bool) {}
EF_WEAK void SFX_VFXManager::PlayGameCompletionSound() {}
EF_WEAK void SFX_VFXManager::PlayLevelCompletionParticles() {}
EF_WEAK void MyVibrator::Play(VibrationType::vibType, bool) {}

}  // namespace everyfix
