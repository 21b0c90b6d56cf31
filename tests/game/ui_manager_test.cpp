// The interface controller on a small hand-built scene: dialogues and their pops, the coin
// display, settings toggles, rating, links, the loading switch and the single-controller rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ads_timer.h"
#include "core/game_manager.h"
#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/services.h"
#include "engine/store.h"
#include "presentation/sfx_vfx_manager.h"
#include "ui/ui_manager.h"

using namespace everyfix;

namespace {

constexpr double kFrame = 0.01;

// Runs the controller in a registered scene, so tests can load "Levels" again and get a fresh set
// of objects. `build` makes the scene and refreshes `ui`, `box` and the dialogue pointers on each
// load. Preferences, services and audio live in the fixture and carry over from one load to the
// next, which is how a setting can be seen to survive a scene change.
struct Ui : ::testing::Test {
  std::unique_ptr<ef::PrefStore> store = ef::PrefStore::inMemory();
  ef::PrefStore::Scoped scoped{*store};
  ef::Settings settings;
  ef::RecordingBrowser browser{settings};
  // Takes the address of `browser`, which in turn refers to `settings`, so the three must stay in
  // this order.
  ef::Services services = [this] {
    ef::Services s = ef::Services::headless();
    s.browser = &browser;
    return s;
  }();
  ef::ScopedServices scopedServices{services};
  ef::Engine e;
  // No sound device is opened; the tests judge sound by the play log, the music state and the
  // listener volume.
  ef::AudioSystem* audio = e.addSystem(std::make_unique<ef::AudioSystem>(ef::AudioSettings{
      ef::AudioOutput::None, EVERYFIX_ASSET_DIR, EVERYFIX_TEST_TMP "/clips"}));
  UiManager* ui = nullptr;
  ef::Object *box = nullptr, *dlgA = nullptr, *dlgB = nullptr;

  ef::Object* rect(const std::string& name, ef::Object* parent) { return e.scene().createRect(name, parent); }
  // The order of the two children matters: `on` reads child 0 as the "on" picture and child 1 as
  // the "off" one.
  ef::Object* toggle(const std::string& name, ef::Object* parent) {
    ef::Object* b = rect(name, parent);
    rect("on", b);
    rect("off", b);
    return b;
  }

  Ui() {
    GameManager::ResetForNewRun();
    e.registerScene("Levels", [this](ef::Scene& s) { build(s); });
    // A bare scene to land on. It does not run `build`, so after a switch to it the fixture's
    // pointers are not refreshed and tests look just at the scene's name.
    e.registerScene("LevelSelection", [](ef::Scene& s) { s.create("selection"); });
    e.loadSceneNow("Levels");
    e.frame(kFrame);
  }
  ~Ui() override { GameManager::ResetForNewRun(); }

  void build(ef::Scene& s) {
    ef::Object* canvas = s.createRect("Canvas", nullptr, {1080, 1920});
    ef::Object* sfxObj = s.create("SFX");
    auto* sfx = sfxObj->addComponent<SFX_VFXManager>();
    // A single source, so a sound asked for while another plays finds it busy.
    sfx->audioSources = {s.create("src", sfxObj)->addComponent<ef::AudioSource>()};
    sfx->coinAddSound = "assets/sounds/coin.recipe";
    sfx->list_click_sounds = {"assets/sounds/click.recipe"};
    ef::Object* music = s.create("Music");
    music->addComponent<ef::AudioSource>()->setClip(audio->clips().load("assets/sounds/music.recipe"));
    music->addComponent<BgSoundController>();

    ui = s.create("UiManager")->addComponent<UiManager>();
    ui->levelsTopUi = rect("levelsTopUi", canvas);
    ui->selectionTopUi = rect("selectionTopUi", canvas);
    ui->coinsHolder = rect("coinsHolder", ui->levelsTopUi);
    ui->coinsValuetext = rect("coinsValuetext", ui->coinsHolder)->addComponent<ef::Text>();
    box = rect("dialogues", canvas);
    // The shared parent starts hidden along with both dialogues, so opening one has to activate
    // the parent too.
    box->setActive(false);
    dlgA = rect("A", box);
    dlgB = rect("B", box);
    dlgA->setActive(false);
    dlgB->setActive(false);
    ui->dialogues = box;
    ui->rate_us_dialogue = dlgA;
    for (int i = 0; i < 5; ++i) {
      ef::Object* st = rect("star" + std::to_string(i), dlgA);
      st->setActive(false);
      ui->stars.push_back(st);
    }
    ui->soundBtn = toggle("sound", canvas);
    ui->musicBtn = toggle("music", canvas);
    ui->vibBtn = toggle("vib", canvas);
    ui->LoadingPanel = rect("LoadingPanel", canvas);
    ui->LoadingPanel->setActive(false);
    ui->fillBarLoading = rect("fill", ui->LoadingPanel)->addComponent<ef::Image>();
  }

  // Rounds to whole frames, so that a quotient just below a whole number does not lose one.
  void step(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) e.frame(kFrame);
  }
  float scaleOf(ef::Object* o) const { return o->localScale().x; }
  // Also checks that exactly one of the two pictures shows, so a half-updated switch fails
  // wherever it is read.
  bool on(ef::Object* toggleBtn) const {
    EXPECT_NE(toggleBtn->child(0)->activeSelf(), toggleBtn->child(1)->activeSelf());
    return toggleBtn->child(0)->activeSelf();
  }
};

}  // namespace

// Opening goes from 0.3 to 1.2 in 0.25 s and to 1 in another 0.25 s. Closing is quicker, 0.15 s up
// to 1.2 and 0.15 s down to 0.3.
TEST_F(Ui, ADialoguePopsInAndOutAndReopensFromItsClosedScale) {
  ui->OPEN_DIALOGUE(dlgA);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_TRUE(dlgA->activeSelf());
  step(0.25);
  EXPECT_NEAR(scaleOf(dlgA), 1.2f, 1e-3);
  step(0.25);
  EXPECT_NEAR(scaleOf(dlgA), 1.0f, 1e-3);

  ui->CLOSE_DIALOGUE();
  step(0.15);
  EXPECT_NEAR(scaleOf(dlgA), 1.2f, 1e-3);
  step(0.15);
  EXPECT_NEAR(scaleOf(dlgA), 0.3f, 1e-3);
  // The hide comes after the shrink, so one more frame is played before the objects are checked.
  e.frame(kFrame);
  EXPECT_FALSE(dlgA->activeSelf());
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(ui->activeDialogue, dlgA) << "the closed dialogue stays recorded";

  ui->OPEN_DIALOGUE(dlgA);
  EXPECT_NEAR(scaleOf(dlgA), 0.3f, 1e-3);
  // Partway through the growth, the scale must lie between both ends: the reopened dialogue pops
  // in again instead of jumping to its size.
  step(0.1);
  EXPECT_GT(scaleOf(dlgA), 0.3f);
  EXPECT_LT(scaleOf(dlgA), 1.2f);
  step(0.15);
  EXPECT_NEAR(scaleOf(dlgA), 1.2f, 1e-3);
  step(0.25);
  EXPECT_NEAR(scaleOf(dlgA), 1.0f, 1e-3);
}

TEST_F(Ui, OpeningOverAnotherReplacesItAtOnce) {
  ui->OPEN_DIALOGUE(dlgA);
  step(0.5);
  ui->OPEN_DIALOGUE(dlgB);
  EXPECT_FALSE(dlgA->activeSelf());
  // The replaced dialogue gets no closing pop; its scale is put back at once so that its next
  // opening starts small.
  EXPECT_NEAR(scaleOf(dlgA), 0.3f, 1e-3);
  EXPECT_TRUE(dlgB->activeSelf());
  EXPECT_EQ(ui->activeDialogue, dlgB);
}

TEST_F(Ui, ADialogueOpenedDuringAPopOutIsNotHiddenByIt) {
  ui->OPEN_DIALOGUE(dlgA);
  step(0.5);
  ui->CLOSE_DIALOGUE();
  step(0.1);
  // Opened 0.1 s into a close that takes 0.3 s, so the hide of the shared parent is still pending.
  ui->OPEN_DIALOGUE(dlgB);
  // Covers both the moment the old close would have hidden the parent and the 0.5 s the new
  // dialogue needs to reach full size.
  step(0.6);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_TRUE(dlgB->activeSelf());
  EXPECT_NEAR(scaleOf(dlgB), 1.0f, 1e-3);
  EXPECT_NEAR(scaleOf(dlgA), 0.3f, 1e-3);
}

TEST_F(Ui, ClosingRestoresTheVolumeEvenWithNoDialogue) {
  audio->setListenerVolume(0);
  // Nothing has been opened yet, so the close has no dialogue to shrink and must still bring the
  // volume back.
  ui->CLOSE_DIALOGUE();
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 1.0f);
  step(0.5);
  EXPECT_FALSE(box->activeSelf());
}

TEST_F(Ui, TheCoinBadgeShowsTheBalanceAndPulsesOnChanges) {
  EXPECT_EQ(ui->coinsValuetext->text, "250");
  // Lets any animation from the scene's start finish, so the pulse measured below belongs to the
  // added coins.
  step(0.5);
  uint64_t mark = audio->playLog().mark();
  GameManager::Instance().AddCoins(25);
  // Checked with no frame in between: the text changes within the call, while the pulse needs
  // time.
  EXPECT_EQ(ui->coinsValuetext->text, "275");
  EXPECT_EQ(audio->playLog().since(mark).size(), 1u);
  step(0.25);
  EXPECT_NEAR(scaleOf(ui->coinsHolder), 1.2f, 1e-3);
  step(0.25);
  EXPECT_NEAR(scaleOf(ui->coinsHolder), 1.0f, 1e-3);
  mark = audio->playLog().mark();
  GameManager::Instance().SubtractCoins(100);
  EXPECT_EQ(ui->coinsValuetext->text, "175");
  EXPECT_TRUE(audio->playLog().since(mark).empty()) << "spending makes no coin sound";
}

// `build` leaves both bars active, so the hidden one was hidden by the controller, going by the
// name "Levels".
TEST_F(Ui, TopBarsFollowTheSceneName) {
  EXPECT_TRUE(ui->levelsTopUi->activeSelf());
  EXPECT_FALSE(ui->selectionTopUi->activeSelf());
}

// The switches store 0 for on and 1 for off, whereas `kCanPlayMusic` is 1 while music may play. A
// missing switch reads as on, so a new store starts with all three on.
TEST_F(Ui, TogglesFlipTheirSettingShowItAndCarryTheMusic) {
  EXPECT_TRUE(on(ui->soundBtn));
  EXPECT_TRUE(on(ui->musicBtn));
  EXPECT_TRUE(on(ui->vibBtn));
  EXPECT_TRUE(audio->musicPlaying());
  EXPECT_EQ(ef::Prefs::getInt(keys::kCanPlayMusic), 1);

  ui->OnClickMusicOnOff();
  EXPECT_EQ(ef::Prefs::getInt(keys::kMusic), 1);
  EXPECT_EQ(ef::Prefs::getInt(keys::kCanPlayMusic), 0);
  EXPECT_FALSE(on(ui->musicBtn));
  // The music is given a second to stop; the setting and the picture change at once.
  step(1.0);
  EXPECT_FALSE(audio->musicPlaying());

  // The sound switch starts the music even while the music switch is off...
  ui->OnClickSoundOnOff();
  EXPECT_EQ(ef::Prefs::getInt(keys::kSounds), 1);
  EXPECT_FALSE(on(ui->soundBtn));
  ui->OnClickSoundOnOff();
  EXPECT_EQ(ef::Prefs::getInt(keys::kSounds), 0);
  EXPECT_TRUE(audio->musicPlaying());
  // ...until the next scene start applies the music switch again.
  e.loadSceneNow("Levels");
  e.frame(kFrame);
  step(1.0);
  EXPECT_FALSE(audio->musicPlaying());
  // Goes through `instance` because the reload replaced the controller.
  EXPECT_FALSE(on(UiManager::instance->musicBtn));

  audio->setListenerVolume(0);
  UiManager::instance->OnClickVibOnOff();
  EXPECT_EQ(ef::Prefs::getInt(keys::kVibrations), 1);
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.0f) << "switching off leaves the volume";
  UiManager::instance->OnClickVibOnOff();
  EXPECT_EQ(ef::Prefs::getInt(keys::kVibrations), 0);
  EXPECT_FLOAT_EQ(audio->listenerVolume(), 1.0f);
}

TEST_F(Ui, NoToggleClicks) {
  uint64_t mark = audio->playLog().mark();
  ui->OnClickSoundOnOff();
  ui->OnClickSoundOnOff();
  ui->OnClickVibOnOff();
  // Looks just at sounds played since the mark, and by clip name, so other sounds would not fail
  // the test.
  for (auto& r : audio->playLog().since(mark)) EXPECT_NE(r.clip, "click");
}

TEST_F(Ui, StarsShowUpToTheChoiceOpenTheStoreAboveThreeAndCloseLater) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    browser.opened.clear();
    // The stars and the opened pages are reset for each choice, so what a higher count leaves
    // behind cannot hide a mistake in the next round.
    for (auto* s : ui->stars) s->setActive(false);
    ui->OPEN_DIALOGUE(dlgA);
    step(0.5);
    ui->OnClickStars(n);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ui->stars[i]->activeSelf(), i < n);
    // Choices 4 and 5 open one page each; 1 to 3 open none.
    EXPECT_EQ(browser.opened.size(), n > 3 ? 1u : 0u);
    // The close begins half a second after the choice, so at 0.49 s the dialogue is still up.
    step(0.49);
    EXPECT_TRUE(dlgA->activeSelf());
    // Two frames to pass the half second, 0.3 s for the closing pop and one frame for the hide.
    step(0.02 + 0.3 + kFrame);
    EXPECT_FALSE(dlgA->activeSelf());
  }
  EXPECT_EQ(ef::Prefs::getInt(keys::kHasRatedLower), 1);
}

TEST_F(Ui, LinksOpenOnlyTheConfiguredPages) {
  ui->OnClickPP();
  ui->OnClickMoreGames();
  ui->OnClickRateGame();
  ASSERT_EQ(browser.opened.size(), 3u);
  EXPECT_EQ(browser.opened[0], settings.privacyPolicyUrl);
  EXPECT_EQ(browser.opened[1], settings.developerPageUrl);
  // The store page is joined from a prefix and the application's id; the other two are used as
  // configured.
  EXPECT_EQ(browser.opened[2], settings.storePagePrefix + settings.applicationId);
  EXPECT_EQ(audio->playLog().count("click"), 1) << "one source: the later clicks find it busy";
}

TEST_F(Ui, SwitchingFillsTheBarForThreeSecondsThenLoads) {
  ef::Object* timerObj = e.scene().create("AdsTimer");
  auto* timer = timerObj->addComponent<AdsTimer>();
  e.frame(kFrame);
  // Raised by hand so that the restart of the timer shows as a change to false.
  timer->canShowAd = true;
  ui->SwitchScene("LevelSelection", true);
  EXPECT_TRUE(ui->LoadingPanel->activeSelf());
  EXPECT_FLOAT_EQ(ui->fillBarLoading->fillAmount(), 0.0f);
  // The checks bracket each moment: 0.95 and 1.05 s around the timer's restart, then 2.95 and 3.05
  // s around the scene load.
  step(0.95);
  EXPECT_TRUE(timer->canShowAd);
  step(0.1);
  EXPECT_FALSE(timer->canShowAd) << "the pacing timer restarts 1 s in";
  step(1.9);
  EXPECT_EQ(e.scene().name(), "Levels");
  EXPECT_LT(ui->fillBarLoading->fillAmount(), 1.0f);
  step(0.1);
  EXPECT_EQ(e.scene().name(), "LevelSelection");
}

TEST_F(Ui, BackRemembersTheLeavingAndPicksTheSelectionOfTheArrangement) {
  GameManager::Instance().isSimpleLevelSelection = true;
  ui->OnclickBack();
  EXPECT_TRUE(ui->isClickHome);
  // Just over the three seconds the loading bar takes.
  step(3.1);
  EXPECT_EQ(e.scene().name(), "LevelSelection");
}

TEST_F(Ui, NextLevelMovesTheFrontierOnByOne) {
  auto& gm = GameManager::Instance();
  gm.isSimpleLevelSelection = true;
  // From 4 the frontier moves to 5, and the flag that is set belongs to the level moved to, not
  // the one left.
  ef::Prefs::setInt(keys::kLevelNumber, 4);
  ui->OnClickNextLevel();
  EXPECT_EQ(ef::Prefs::getInt(keys::kLevelNumber), 5);
  EXPECT_EQ(ef::Prefs::getInt(keys::movedOnLevelFlag(5)), 1);
  EXPECT_EQ(gm.selectedLevel, 0) << "only a level chosen in the selection moves the choice";
  // The same click now also advances the selected level, from 0 to 1.
  gm.camefromLevelSelection = true;
  ui->OnClickNextLevel();
  EXPECT_EQ(gm.selectedLevel, 1);
}

TEST_F(Ui, PauseStopsGameTimeAndContinueResumesIt) {
  ui->tapParticleObj = e.scene().create("TapParticles");
  ui->OpenPauseDialogue();
  // No frame is played in this test: time scale, pause flag and tap particles all have to change
  // within the call.
  EXPECT_FLOAT_EQ(e.clock().timeScale(), 0.0f);
  EXPECT_TRUE(GameManager::Instance().isPaused);
  EXPECT_FALSE(ui->tapParticleObj->activeSelf());
  ui->OnClickContinue_PauseD();
  EXPECT_FLOAT_EQ(e.clock().timeScale(), 1.0f);
  EXPECT_FALSE(GameManager::Instance().isPaused);
  EXPECT_TRUE(ui->tapParticleObj->activeSelf());
}

TEST_F(Ui, ASecondControllerInTheSceneDestroysItself) {
  ef::Object* other = e.scene().create("UiManager2");
  other->addComponent<UiManager>();
  // The copy goes during this frame, and its whole object with it, while `instance` keeps pointing
  // to the first controller.
  e.frame(kFrame);
  EXPECT_EQ(UiManager::instance, ui);
  EXPECT_EQ(e.scene().find("UiManager2"), nullptr);
  GameManager::Instance().AddCoins(1);  // the copy left no listener behind
  EXPECT_EQ(ui->coinsValuetext->text, "251");
}

TEST_F(Ui, PraisePictureIsOneOfTheChoicesAtItsNaturalSize) {
  std::filesystem::create_directories(EVERYFIX_TEST_TMP);
  // Writes a picture of the given size. The two used here differ in both width and height, so the
  // size alone tells which was picked.
  auto picture = [](const std::string& name, int w, int h) {
    ef::PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
    std::string path = std::string(EVERYFIX_TEST_TMP) + "/" + name;
    EXPECT_TRUE(ef::savePng(img, path));
    return path;
  };
  ui->marvelousPng = e.scene().createRect("praise", nullptr)->addComponent<ef::Image>();
  ui->marvelousSps = {picture("praise_wide.png", 72, 26), picture("praise_round.png", 40, 40)};
  int wide = 0, round = 0;
  // With an even choice between two, the chance that 40 draws miss one of them is about 2 in 2^40,
  // so the test does not depend on luck in practice.
  for (int i = 0; i < 40; ++i) {
    ui->RandomizeMarvelousPng();
    ef::Vec2 size = ui->marvelousPng->object().sizeDelta();
    // Both sides must match one picture; a mixed size such as 72 × 40 would mean the image kept
    // part of the previous size and fails.
    if (size.x == 72 && size.y == 26) ++wide;
    else if (size.x == 40 && size.y == 40) ++round;
    else ADD_FAILURE() << size.x << "x" << size.y;
  }
  EXPECT_GT(wide, 0);
  EXPECT_GT(round, 0);
}
