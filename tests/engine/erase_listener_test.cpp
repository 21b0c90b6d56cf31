// Hearing one erase mask at a time: reports reach the handler, a swapped-in mask replaces the old
// one (which is then not heard), listening twice to one mask hears each report once, and a mask
// destroyed first is let go without being touched.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/erase_listener.h"
#include "engine/render.h"

using namespace ef;

namespace {

struct EraseListening : ::testing::Test {
  Engine engine;
  EraseMask* mask(const char* name) {
    Object* o = engine.scene().create(name);
    PixelImage img{32, 32, std::vector<uint8_t>(32u * 32u * 4u, 255)};
    o->addComponent<SpriteRenderer>()->setSprite(makeSprite(std::move(img), "mud", 32));
    return o->addComponent<EraseMask>();
  }
  std::vector<float> heard;
  EraseListener listener;
  void listenTo(EraseMask* m) { listener.listen(m, [this](float f) { heard.push_back(f); }); }
};

}  // namespace

TEST_F(EraseListening, OneMaskAtATimeIsHeardAndEachReportOnce) {
  EraseMask* a = mask("A");
  EraseMask* b = mask("B");
  engine.frame(1.0 / 60);
  listenTo(a);
  listenTo(a);  // again: still one subscription
  a->fillInstantly();
  ASSERT_EQ(heard, std::vector<float>{1.0f});
  listenTo(b);
  EXPECT_EQ(listener.mask(), b);
  a->reset();  // reports 0 on the mask let go
  b->fillInstantly();
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 1.0f}));
  listener.stop();
  EXPECT_EQ(listener.mask(), nullptr);
  b->reset();
  EXPECT_EQ(heard.size(), 2u);
  listenTo(nullptr);
  EXPECT_EQ(listener.mask(), nullptr);
}

TEST_F(EraseListening, AMaskDestroyedFirstIsLetGoUntouched) {
  EraseMask* a = mask("A");
  engine.frame(1.0 / 60);
  listenTo(a);
  engine.scene().destroy(a->gameObject());
  engine.frame(1.0 / 60);
  EXPECT_EQ(listener.mask(), nullptr);
  listener.stop();  // nothing to unsubscribe from: must not touch the freed mask (the sanitizer pass checks)
}
