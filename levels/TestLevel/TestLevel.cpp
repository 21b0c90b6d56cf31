// The test level: a plain screen with a "Win" and a "Lose" button, for the level flow and the
// tools around it (solution scripts, hint pictures). In scenario play it cycles three designs
// and restarts itself 1 s after a win, as scenario levels do.
#include <string>
#include <vector>

#include "core/level.h"
#include "core/level_registry.h"
#include "engine/button.h"
#include "engine/fields.h"

namespace everyfix {

class TestLevel : public Level {
 public:
  EF_COMPONENT(TestLevel)
  ef::Button* winButton = nullptr;
  ef::Button* loseButton = nullptr;
  ef::Text* designText = nullptr;
  std::vector<std::string> designs;  ///< one label per design
  ef::AudioSource* winSound = nullptr;
  float resetDelay = 1.0f;  ///< scenario play: seconds from the win to the restart

  void start() override {
    if (!isSimple() && !designs.empty()) {
      const int design = GetRandomNumber(0, static_cast<int>(designs.size()));
      if (designText && design >= 0 && design < static_cast<int>(designs.size())) designText->setText(designs[design]);
      ResetDesignEvent(design);
    }
    if (winButton) winButton->onClick.subscribe([this] { win(); });
    if (loseButton) loseButton->onClick.subscribe([this] { lose(); });
  }

  void fields(ef::FieldVisitor& v) override {
    Level::fields(v);
    v.field("winButton", winButton);
    v.field("loseButton", loseButton);
    v.field("designText", designText);
    v.field("designs", designs);
    v.field("winSound", winSound);
    v.field("resetDelay", resetDelay);
  }

 private:
  void win() {
    if (!markCleared()) return;
    playSound(winSound);
    if (!isSimple()) invoke("ResetLevel", resetDelay, [this] { ResetLevelWithAd(); });
  }
  // Every press is one more failure report (the fail dialogue opens once per report), until the
  // level is won.
  void lose() {
    if (!isLevelCleared) ShowLevelFailDialogue();
  }
};

EF_REGISTER_LEVEL(TestLevel);

}  // namespace everyfix
