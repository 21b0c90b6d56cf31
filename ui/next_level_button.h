// The next-level button of the gameplay scene: it shows a preview of the level that follows
// (the interface's `nextLevelsImgs` by level index; the first picture past the end of the list).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/render.h"

namespace everyfix {

class NextLevelButton : public ef::Component {
 public:
  EF_COMPONENT(NextLevelButton)
  ef::Image* myImg = nullptr;  ///< the preview picture
  std::string nextImg;         ///< the picture shown when there is no preview list
  ef::Object* nextBtn = nullptr;
  float minTime = 10;  ///< seconds; read from the saved "minTime" whenever the button shows

  void onEnable() override;
  void start() override;
  void fields(ef::FieldVisitor& v) override;
};

}  // namespace everyfix
