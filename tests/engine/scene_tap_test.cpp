// Taps on the scene: what a level that answers a tap anywhere may take, and what belongs to the
// interface lying over it (the top bar, a dialogue and its backdrop) or to nobody (a paused game).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene_tap.h"
#include "engine/screen.h"

using namespace ef;

namespace {

PixelImage plain(int w, int h) { return PixelImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)}; }

// A gameplay screen in miniature: a backdrop canvas beneath everything, the level's canvas with
// a world sprite and one interface element of the level's own, and an interface canvas on top
// with a button and a dimmed dialogue backdrop.
struct SceneTap : ::testing::Test {
  Engine engine;
  std::unique_ptr<Platform> platform = createPlatform({.headless = true});
  RenderSystem* render = engine.addSystem(std::make_unique<RenderSystem>(engine, platform.get()));
  InputSystem* input = engine.addSystem(std::make_unique<InputSystem>());
  Object* level = nullptr;
  Object* dialogue = nullptr;
  std::vector<bool> seen;  // sceneTapped, once a frame

  struct Watcher : Component {
    SceneTap* t = nullptr;
    void update() override { t->seen.push_back(sceneTapped(*t->level)); }
  };

  Object* canvas(const char* name, int order) {
    Object* c = engine.scene().createRect(name, nullptr, {kRefWidth, kRefHeight});
    c->addComponent<Canvas>()->sortingOrder = order;
    return c;
  }
  Object* image(const char* name, Object* parent, Vec2 at, Vec2 size) {
    Object* o = engine.scene().createRect(name, parent, size);
    o->setAnchoredPosition(at);
    o->addComponent<Image>();
    return o;
  }

  SceneTap() {
    Object* cam = engine.scene().create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    input->setInterfacePicker([this](Vec2 w, std::vector<Object*>& out) { out = render->raycastUI(w); });
    image("backdrop", canvas("Background", -100), {0, 0}, {kRefWidth, kRefHeight});
    Object* levelCanvas = canvas("LevelCanvas", -10);
    level = engine.scene().createRect("Level", levelCanvas, {kRefWidth, kRefHeight});
    Object* room = engine.scene().create("Room", level);
    room->setLocalScale({kPixelsPerUnit, kPixelsPerUnit});
    auto* log = engine.scene().create("Log", room)->addComponent<SpriteRenderer>();
    log->setSprite(makeSprite(plain(64, 64), "log"));
    image("Kernel", level, {300, -500}, {100, 100});
    Object* ui = canvas("Canvas", 100);
    image("pauseBtn", ui, {-400, 800}, {130, 130})->addComponent<Button>();
    dialogue = image("dialogues", ui, {0, 0}, {kRefWidth, kRefHeight});
    dialogue->setActive(false);
    engine.scene().create("Watcher")->addComponent<Watcher>()->t = this;
  }

  // Image points (origin top left) of the reference screen.
  void tap(Vec2 image) {
    seen.clear();
    input->push({PlatformEvent::Type::PointerMove, image});
    input->push({PlatformEvent::Type::PointerDown, image});
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);  // held: no new press
    input->push({PlatformEvent::Type::PointerUp, image});
    engine.frame(1.0 / 60);
  }
};

}  // namespace

TEST_F(SceneTap, TheLevelTakesTapsOnItselfAndOnTheBackdropButNotOnTheInterface) {
  const Vec2 pause{140, 160}, kernel{840, 1460}, world{540, 960}, outsideAll{1000, 1800};
  const struct {
    const char* what;
    Vec2 at;
    bool dialogueOpen;
    bool ours;
  } cases[] = {
      {"a world sprite of the level", world, false, true},
      {"empty floor over the backdrop", outsideAll, false, true},
      {"the level's own interface element", kernel, false, true},
      {"the pause button", pause, false, false},
      {"the dimmed backdrop of an open dialogue", world, true, false},
      {"the level's element under an open dialogue", kernel, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogue->setActive(c.dialogueOpen);
    tap(c.at);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], c.ours) << "the frame of the press";
    EXPECT_FALSE(seen[1]) << "held is no new tap";
    EXPECT_FALSE(seen[2]) << "nor is the release";
  }
}

TEST_F(SceneTap, APausedGameTakesNoTapAndTakesThemAgainOnceItRuns) {
  engine.clock().setTimeScale(0);
  tap({540, 1100});
  EXPECT_FALSE(seen[0]);
  EXPECT_FALSE(sceneOwnsPoint(*level, {540, 800}));
  engine.clock().setTimeScale(1);
  tap({540, 1100});
  EXPECT_TRUE(seen[0]);
}
