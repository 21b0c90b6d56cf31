// The driver's "bodies inside" condition: every moving body within the main camera's view (what a
// monkey run ends with on a physics level), static and inactive ones left out, a margin allowed.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/driver.h"
#include "engine/input.h"
#include "engine/physics.h"

using namespace ef;

namespace {

struct BodiesInView : ::testing::Test {
  Engine engine;
  InputSystem* input = engine.addSystem(std::make_unique<InputSystem>());
  PhysicsSystem* physics = engine.addSystem(std::make_unique<PhysicsSystem>());
  std::vector<std::string> lines;
  ScriptDriver driver{engine, *input, ScriptDriver::Hooks{
      [this] { engine.frame(1.0 / 60); return 1.0 / 60; }, {}, {}, {}, {}, {}}};
  BodiesInView() {
    driver.out = [this](const std::string& s) { lines.push_back(s); };
    engine.registerScene("Room", [](Scene& s) {
      Object* cam = s.create("Main Camera");
      cam->setTag("MainCamera");
      cam->addComponent<Camera>();
      auto body = [&s](const char* name, Vec2 at, BodyType type) {
        Object* o = s.create(name);
        o->setPosition(at);
        o->addComponent<CircleCollider>()->setRadius(0.2f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setBodyType(type);
        rb->setGravityScale(0);
        return o;
      };
      body("Ball", {0, 0}, BodyType::Dynamic);
      body("Wall", {9, 0}, BodyType::Static);  // static: not a body that wanders
      body("Lift", {0, 5.5f}, BodyType::Kinematic)->setActive(false);
      s.create("Marker")->setPosition({20, 20});  // no body at all
    });
    engine.loadSceneNow("Room");
  }
  bool holds(const std::string& cond) {
    lines.clear();
    driver.runText("expect " + cond + "\n", "t.play");
    return !lines.empty() && lines.back() == "1 passed, 0 failed";
  }
};

}  // namespace

TEST_F(BodiesInView, MovingBodiesOutOfViewFailWithTheirNameAndAMarginLetsThemBy) {
  EXPECT_TRUE(holds("bodies inside"));
  // A kinematic body just above the view (the camera's half height is 5) counts once active.
  engine.scene().find("Lift")->setActive(true);
  engine.frame(1.0 / 60);
  EXPECT_FALSE(holds("bodies inside"));
  bool named = false;
  for (const auto& l : lines) named = named || l.find("Lift is at 0,5.5") != std::string::npos;
  EXPECT_TRUE(named) << "the failure names the body and where it is";
  EXPECT_TRUE(holds("bodies inside margin 1"));
  // A dynamic body flung far off is out whatever the margin.
  engine.scene().find("Ball")->setPosition({0, -40});
  engine.frame(1.0 / 60);
  EXPECT_FALSE(holds("bodies inside margin 1"));
}

TEST_F(BodiesInView, TheWordIsChecked) {
  EXPECT_FALSE(holds("bodies outside"));
  EXPECT_FALSE(holds("bodies inside margin -1"));
}
