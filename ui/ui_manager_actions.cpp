// The interface controller's operations as button actions ("UiManager.OPEN_DIALOGUE" ...), so
// the scene files bind its buttons by name. Each runs on the live controller; with none, nothing.
#include "presentation/sfx_vfx_manager.h"
#include "ui/ui_action.h"
#include "ui/ui_manager.h"

namespace everyfix {

namespace {

using Call = const UiActionCall&;

// The controller is looked up on each call, not captured here, because the registrars below are
// built at static initialisation, before a scene has set `instance`.
template <class F>
UiActions::Fn onUi(F f) {
  return [f](Call c) {
    if (UiManager* ui = UiManager::instance) f(*ui, c);
  };
}

// `Name` becomes both the variable and the action string, so renaming an entry breaks the buttons
// bound to it. A comma in `Body` must stay inside parentheses, or the macro sees a third argument.
#define EF_UI_ACTION(Name, Body) \
  UiActionRegistrar reg_##Name("UiManager." #Name, onUi([](UiManager & ui, Call c) { (void)c; Body; }))

EF_UI_ACTION(OPEN_DIALOGUE, ui.OPEN_DIALOGUE(c.target));
EF_UI_ACTION(CLOSE_DIALOGUE, ui.CLOSE_DIALOGUE());
// The number is the showAds flag: 0 only switches, while 1 also schedules ShowAdWithWait.
EF_UI_ACTION(SwitchScene, ui.SwitchScene(c.text, c.number != 0));
EF_UI_ACTION(OnclickBack, ui.OnclickBack());
EF_UI_ACTION(OnClickHomeLvlComplete, ui.OnClickHomeLvlComplete());
EF_UI_ACTION(OnclickReplay, ui.OnclickReplay());
EF_UI_ACTION(OnClickNextLevel, ui.OnClickNextLevel());
EF_UI_ACTION(OnClickPlayChapterTwo, ui.OnClickPlayChapterTwo());
EF_UI_ACTION(OnClickSkipBtn, ui.OnClickSkipBtn());
EF_UI_ACTION(OpenPauseDialogue, ui.OpenPauseDialogue());
EF_UI_ACTION(OnClickContinue_PauseD, ui.OnClickContinue_PauseD());
EF_UI_ACTION(OnClickHome_PauseD, ui.OnClickHome_PauseD());
EF_UI_ACTION(OnClickLvlSel_PauseD, ui.OnClickLvlSel_PauseD());
EF_UI_ACTION(OnClickSoundOnOff, ui.OnClickSoundOnOff());
EF_UI_ACTION(OnClickMusicOnOff, ui.OnClickMusicOnOff());
EF_UI_ACTION(OnClickVibOnOff, ui.OnClickVibOnOff());
// The number is the star pressed: 4 lights indices 0 to 3 and, being above 3, also runs
// OnClickRateGame.
EF_UI_ACTION(OnClickStars, ui.OnClickStars(c.number));
EF_UI_ACTION(CloseRate, ui.CloseRate());
EF_UI_ACTION(OnClickRateGame, ui.OnClickRateGame());
EF_UI_ACTION(OnClickPP, ui.OnClickPP());
EF_UI_ACTION(OnClickMoreGames, ui.OnClickMoreGames());
EF_UI_ACTION(PlayCoinsAddAnimation, ui.PlayCoinsAddAnimation(c.number));
EF_UI_ACTION(CoinsNotSufficientAnimation, ui.CoinsNotSufficientAnimation());
EF_UI_ACTION(ShowRewardedGift, ui.ShowRewardedGift());

#undef EF_UI_ACTION

// Registered without onUi, so the click needs only the sound manager and works with no UiManager.
UiActionRegistrar clickSound("SFX_VFXManager.PlayClickSound", [](Call) {
  if (auto* sfx = SFX_VFXManager::instance) sfx->PlayClickSound();
});

}  // namespace

}  // namespace everyfix
