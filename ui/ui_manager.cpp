// The interface controller: lifecycle, scene fields, coins and their animations, dialogues and
// praise pictures. Scene switches, pause, settings, rating and links are in ui_manager_flow.cpp.
#include "ui/ui_manager.h"

#include "core/game_manager.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/tween.h"
#include "engine/tween_animation.h"
#include "presentation/sfx_vfx_manager.h"

namespace everyfix {

// Null until a manager has awoken and again after it is destroyed, so callers test it before use.
UiManager* UiManager::instance = nullptr;

namespace {
constexpr float kClosedScale = 0.3f;  // where a closed dialogue waits, and pops from next time
ef::Random& rng() { return ef::Engine::current().random(); }
}  // namespace

// Relies on child order: child 0 is shown for on, child 1 for off. A missing child is passed over.
void showToggle(ef::Object* button, bool on) {
  if (!button) return;
  if (ef::Object* c = button->child(0)) c->setActive(on);
  if (ef::Object* c = button->child(1)) c->setActive(!on);
}

// The first living manager wins. A later one marks itself as a duplicate and leaves before it
// touches `instance` or the coin events; start() and onDestroy() test that mark.
void UiManager::awake() {
  if (instance && instance != this) {
    duplicate_ = true;
    scene().destroy(gameObject());
    return;
  }
  instance = this;
  const std::string& name = scene().name();
  bool gameplay = name == "Levels";
  bool selection = name == "LevelSelection" || name == "O_LevelSelection";
  if (levelsTopUi) levelsTopUi->setActive(gameplay);
  if (selectionTopUi) selectionTopUi->setActive(selection);
  // Called directly and not through AddCoinsOnUi(), so showing the initial total plays no coin
  // sound.
  UpdateCoinsOnUi();
  auto& gm = GameManager::Instance();
  // Both callbacks capture `this`, so their ids are kept for onDestroy(); a subscription left
  // behind would call into a destroyed manager.
  coinsAddedSub_ = gm.CoinsAdded.subscribe([this] { AddCoinsOnUi(); });
  coinsSubtractedSub_ = gm.CoinsSubtracted.subscribe([this] { SubtractCoinsOnUi(); });
}

void UiManager::start() {
  if (!duplicate_) LoadSoundMusicStates();
}

void UiManager::onDestroy() {
  // A duplicate never subscribed and does not own `instance`, so it has nothing to undo.
  if (duplicate_) return;
  auto& gm = GameManager::Instance();
  gm.CoinsAdded.unsubscribe(coinsAddedSub_);
  gm.CoinsSubtracted.unsubscribe(coinsSubtractedSub_);
  if (instance == this) instance = nullptr;
}

// --- coins ---------------------------------------------------------------------------------------

void UiManager::pulseCoins() {
  if (!coinsHolder) return;
  ef::tween::killAll(coinsHolder);  // a new pulse takes over from wherever the last one was
  ef::tween::sequence()
      .append(ef::tween::scale(coinsHolder, {1.2f, 1.2f}, 0.25))
      .append(ef::tween::scale(coinsHolder, {1.0f, 1.0f}, 0.25));
}

void UiManager::UpdateCoinsOnUi() {
  if (coinsValuetext) coinsValuetext->text = std::to_string(GameManager::Instance().GetCoinsValue());
  pulseCoins();
}

void UiManager::AddCoinsOnUi() {
  UpdateCoinsOnUi();
  if (auto* sfx = SFX_VFXManager::instance) sfx->PlaySound(sfx->coinAddSound);
}

void UiManager::SubtractCoinsOnUi() { UpdateCoinsOnUi(); }

// Runs as a sequence because coinsAddSequence() pauses between one coin and the next.
void UiManager::PlayCoinsAddAnimation(int n) { startSequence(coinsAddSequence(n)); }

// The gain badge pops up and drifts away while the coins burst out of the start point and fly,
// one after another, into the coin badge.
ef::Sequence UiManager::coinsAddSequence(int n) {
  // The badge is the text's parent, so moving or scaling it carries the number along; coinsAddAnim
  // stands in when no text is set.
  ef::Object* badge = coinsAddAnimText ? coinsAddAnimText->object().parent() : coinsAddAnim;
  // The reset is immediate (a 0.01 s tween would lose to the pop that starts in the same frame).
  if (coinsAddAnimText) {
    coinsAddAnimText->text = "+" + std::to_string(n);
    // An earlier run ends by fading the text to 0, so without this the new number would stay
    // invisible.
    ef::Color c = coinsAddAnimText->color();
    c.a = 1;
    coinsAddAnimText->setColor(c);
    ef::tween::killAll(&coinsAddAnimText->object());
  }
  if (badge) {
    // Earlier tweens on the badge end first, or they would overwrite the start scale and position
    // set below.
    ef::tween::killAll(badge);
    badge->setLocalScale({kClosedScale, kClosedScale});
    if (coinsAddAnimDefPos) badge->setPosition(coinsAddAnimDefPos->position());
  }
  // All coins are reset and hidden up front because the launch loop shows them one at a time; a
  // coin still in flight from an earlier call would otherwise stay visible until its turn.
  for (ef::Object* coin : coinsForAnim) {
    if (!coin) continue;
    ef::tween::killAll(coin);
    if (coinStartPos) {
      coin->setPosition(coinStartPos->position());
      coin->setLocalScale(coinStartPos->localScale());
    }
    coin->setActive(false);
  }

  // In parallel: the badge's own timeline...
  if (badge) {
    badge->setActive(true);
    // In seconds: the badge grows until 0.2, settles by 0.4 and drifts from 0.7 to 1.7; the text
    // fades from 1.2 to 1.7, and at 1.7, with both finished, the badge is hidden.
    auto s = ef::tween::sequence();
    s.insert(0.0, ef::tween::scale(badge, {1.2f, 1.2f}, 0.2));
    s.insert(0.2, ef::tween::scale(badge, {1.0f, 1.0f}, 0.2));
    if (coinsAddAnimUpPos) s.insert(0.4 + 0.3, ef::tween::move(badge, coinsAddAnimUpPos->position(), 1.0));
    if (coinsAddAnimText) s.insert(0.4 + 0.8, ef::tween::fade(coinsAddAnimText, 0.0f, 0.5));
    s.insertCallback(0.4 + 0.8 + 0.5, [badge] { badge->setActive(false); });
  }
  // ...and the coins, started one by one.
  for (size_t i = 0; i < coinsForAnim.size(); ++i) {
    ef::Object* coin = coinsForAnim[i];
    if (!coin) continue;
    // One random length serves both the scatter move and the growth, so the two finish together
    // before the flight to the end point starts.
    timeDelay = rng().range(0.1f, 0.25f);
    coin->setActive(true);
    auto s = ef::tween::sequence();
    if (i < coinsDispersePos.size() && coinsDispersePos[i])
      s.append(ef::tween::move(coin, coinsDispersePos[i]->position(), timeDelay));
    s.join(ef::tween::scale(coin, {1.0f, 1.0f}, timeDelay));
    if (coinEndPos) s.append(ef::tween::move(coin, coinEndPos->position(), rng().range(0.5f, 0.75f)));
    // Staggers the launches: with ten coins there are nine pauses before the last one, so it
    // starts roughly 0.45 to 0.9 s after the first.
    co_await ef::wait(rng().range(0.05f, 0.1f));
  }
}

namespace {
// Activating an object that is already on show would not replay it, so each tween animation
// beneath it is restarted explicitly.
void replayNotice(ef::Object* o) {
  if (!o) return;
  o->setActive(true);
  for (auto* a : o->getComponentsInChildren<ef::TweenAnimation>()) a->restart();
}
}  // namespace

void UiManager::CoinsNotSufficientAnimation() { replayNotice(coinsNotSufficientObj); }
void UiManager::ShowRewardedGift() { replayNotice(rewGift); }

// --- dialogues -----------------------------------------------------------------------------------

void UiManager::OPEN_DIALOGUE(ef::Object* dialogue) {
  ef::logLine("OPEN DIA");
  // Only one dialogue is open at a time: the previous one vanishes at once, without its pop-out.
  // Reopening the current dialogue skips this and pops from whatever scale it has now.
  if (activeDialogue && activeDialogue != dialogue) {
    ef::tween::killAll(activeDialogue);  // its pop-out must not hide the container later
    activeDialogue->setActive(false);
    activeDialogue->setLocalScale({kClosedScale, kClosedScale});
  }
  if (dialogues) {
    // CLOSE_DIALOGUE() targets its closing sequence at this container, so the kill stops a pending
    // close from hiding the container beneath the dialogue being opened.
    ef::tween::killAll(dialogues);
    dialogues->setActive(true);
  }
  activeDialogue = dialogue;
  // A null dialogue still hides the previous one and shows the container, but nothing pops up.
  if (!dialogue) return;
  ef::tween::killAll(dialogue);
  dialogue->setActive(true);
  ef::tween::sequence()
      .append(ef::tween::scale(dialogue, {1.2f, 1.2f}, 0.25))
      .append(ef::tween::scale(dialogue, {1.0f, 1.0f}, 0.25));
}

void UiManager::CLOSE_DIALOGUE() {
  // Comes before the null check, so the volume returns to full even when no dialogue is active.
  if (auto* audio = ef::Engine::current().system<ef::AudioSystem>()) audio->setListenerVolume(1);
  // activeDialogue is not cleared by closing; the next OPEN_DIALOGUE() for another dialogue hides
  // this one again and resets its scale.
  ef::Object* d = activeDialogue;
  if (!d) return;
  ef::tween::killAll(d);
  ef::Object* box = dialogues;
  // Hiding waits until both 0.15 s steps are over, so the shrink can be seen. The callback holds
  // copies of the pointers because activeDialogue may have changed by then.
  ef::tween::sequence()
      .append(ef::tween::scale(d, {1.2f, 1.2f}, 0.15))
      .append(ef::tween::scale(d, {kClosedScale, kClosedScale}, 0.15))
      .appendCallback([d, box] {
        d->setActive(false);
        if (box) box->setActive(false);
      })
      .target(box ? box : d);
}

// --- praise --------------------------------------------------------------------------------------

void UiManager::RandomizeMarvelousPng() {
  if (!marvelousPng || marvelousSps.empty()) return;
  // With five pictures the bounds are 0 and 4. An empty list has to return earlier, as the upper
  // bound would be -1.
  const std::string& pick = marvelousSps[rng().range(0, static_cast<int>(marvelousSps.size()) - 1)];
  marvelousPng->sprite = ef::TextureStore::instance().sprite(pick);
  // Must follow the sprite change, since the size is taken from the picture now set.
  marvelousPng->setNativeSize();
}

// --- scene fields --------------------------------------------------------------------------------

void UiManager::fields(ef::FieldVisitor& v) {
  // Scene files refer to these fields by the quoted names, so changing a string cuts the field off
  // from existing scene data.
  v.field("levelsTopUi", levelsTopUi);
  v.field("selectionTopUi", selectionTopUi);
  v.field("coinsHolder", coinsHolder);
  v.field("coinsValuetext", coinsValuetext);
  v.field("coinsAddAnim", coinsAddAnim);
  v.field("coinsAddAnimText", coinsAddAnimText);
  v.field("coinsNotSufficientObj", coinsNotSufficientObj);
  v.field("rewGift", rewGift);
  v.field("LoadingPanel", LoadingPanel);
  v.field("fillBarLoading", fillBarLoading);
  v.field("pausePanel", pausePanel);
  v.field("marvelousPng", marvelousPng);
  v.field("marvelousSps", marvelousSps);
  v.field("dialogues", dialogues);
  v.field("rate_us_dialogue", rate_us_dialogue);
  v.field("settingsDialogue", settingsDialogue);
  v.field("chapterDialogue", chapterDialogue);
  v.field("watchAdDialogue", watchAdDialogue);
  v.field("levelcompleteDialogue", levelcompleteDialogue);
  v.field("levelCompleteBonusDialogue", levelCompleteBonusDialogue);
  v.field("levelFailDialogue", levelFailDialogue);
  v.field("skipLevelDialogue", skipLevelDialogue);
  v.field("bundleVIPDialogue", bundleVIPDialogue);
  v.field("hintDialogue", hintDialogue);
  v.field("stars", stars);
  v.field("bonusFillBar", bonusFillBar);
  v.field("percentageText", percentageText);
  v.field("giftProgressBar", giftProgressBar);
  v.field("levelNumberText", levelNumberText);
  // A scene can thus name a dialogue that is open from the start, and CLOSE_DIALOGUE() can close
  // it with no OPEN_DIALOGUE() before.
  v.field("activeDialogue", activeDialogue);
  v.field("android_rate_us", android_rate_us);
  v.field("IOS_rate_us", IOS_rate_us);
  v.field("coinsForAnim", coinsForAnim);
  v.field("coinsDispersePos", coinsDispersePos);
  v.field("coinStartPos", coinStartPos);
  v.field("coinEndPos", coinEndPos);
  v.field("coinsAddAnimDefPos", coinsAddAnimDefPos);
  v.field("coinsAddAnimUpPos", coinsAddAnimUpPos);
  v.field("isClickHome", isClickHome);
  v.field("soundBtn", soundBtn);
  v.field("musicBtn", musicBtn);
  v.field("vibBtn", vibBtn);
  // A scene value does not influence the coin animation, which draws a new one for each coin
  // before using it.
  v.field("timeDelay", timeDelay);
  v.field("_RewSkipLevel", _RewSkipLevel);
  v.field("nextLevelsImgs", nextLevelsImgs);
  v.field("tapParticleObj", tapParticleObj);
}

EF_REGISTER_COMPONENT(UiManager);

}  // namespace everyfix
