// Both level selections laid out as players meet them: at progress values from a fresh
// installation to the finished sequence, with chapters opened or not, entered from either
// arrangement, on every page and at every scroll position, no shown button or text may cover
// another, and a text drawn on a picture stays on it. Also the empty screen a scrolled-away
// chapter list once left, and buttons that sat under the tab bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/pref_keys.h"
#include "engine/button.h"
#include "engine/render.h"
#include "flow_fixture.h"
#include "ui/level_selection.h"
#include "ui/level_selection_chapters.h"
#include "ui/level_selection_covers.h"
#include "ui/pager.h"

using namespace everyfix;
using everyfix::testing::FlowFixture;

namespace {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // world units
  bool empty() const { return x1 - x0 <= 0 || y1 - y0 <= 0; }
  Box cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
  ef::Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  bool holds(ef::Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box boxOf(const ef::Object& o) {
  ef::Vec2 c[4];
  o.worldCorners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const ef::Vec2& p : c) b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y), b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  return b;
}

// What the player sees of an object: its rectangle cut by the screen and every clipping mask above it.
Box visible(const ef::Object& o) {
  Box b = boxOf(o).cut({-2.8125f, -5, 2.8125f, 5});
  for (const ef::Object* p = o.parent(); p; p = p->parent())
    if (p->getComponent<ef::RectMask>()) b = b.cut(boxOf(*p));
  return b;
}

bool shownText(const ef::Object& o) {
  auto* t = o.getComponent<ef::Text>();
  return t && t->enabled() && !t->text.empty() && t->color().a > 0;
}

struct Item {
  ef::Object* object;
  Box box;
};

// Every shown button and text, with what is visible of it. 1 reference pixel of slack: touching
// edges are no overlap.
void walk(ef::Object* o, std::vector<ef::Object*>& out) {
  out.push_back(o);
  for (ef::Object* c : o->children()) walk(c, out);
}

std::vector<Item> items(ef::Scene& s) {
  std::vector<Item> out;
  const float slack = 1.0f / 192;
  std::vector<ef::Object*> objects;
  for (ef::Object* r : s.roots()) walk(r, objects);
  for (ef::Object* o : objects) {
    if (!o->activeInHierarchy() || !o->rectData()) continue;
    auto* b = o->getComponent<ef::Button>();
    if (!(b && b->enabled()) && !shownText(*o)) continue;
    Box v = visible(*o);
    v = {v.x0 + slack, v.y0 + slack, v.x1 - slack, v.y1 - slack};
    if (!v.empty()) out.push_back({o, v});
  }
  return out;
}

bool related(const ef::Object* a, const ef::Object* b) { return a == b || a->isChildOf(b) || b->isChildOf(a); }

// The faults of one screen as the player sees it now, one line each.
std::vector<std::string> faults(ef::Scene& s) {
  std::vector<std::string> out;
  const std::vector<Item> all = items(s);
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (!related(all[i].object, all[j].object) && !all[i].box.cut(all[j].box).empty())
        out.push_back(all[i].object->path() + " covers " + all[j].object->path());
  // A text drawn on a picture (a number on its dot, a label on its button) stays on it.
  for (const Item& it : all) {
    const ef::Object* p = it.object->parent();
    if (!shownText(*it.object) || !p || !p->getComponent<ef::Image>() || !p->rectData()) continue;
    if (!boxOf(*p).holds(boxOf(*it.object).centre())) out.push_back(it.object->path() + " is off its picture");
  }
  return out;
}

struct SelectionLayout : FlowFixture {
  /// Loads a selection scene as the player reaches it and lets it settle (the list's scroll comes
  /// 0.5 s in).
  void open(const char* scene, int progress, int openChapters, bool fromScenario, int lastPlayed) {
    ef::Prefs::setInt(keys::kLevelNumber, progress);
    for (int n = 1; n <= 6; ++n) {
      ef::Prefs::setInt("Chapter" + std::to_string(n), n <= openChapters ? 1 : 0);
      ef::Prefs::setInt(keys::chapterUnlocked(n), n <= openChapters ? 1 : 0);
    }
    gm().isSimpleLevelSelection = !fromScenario;
    gm().selectedLevel = lastPlayed;
    ASSERT_TRUE(engine->loadSceneNow(scene));
    seconds(0.7);
  }
  std::string where;
  int checked = 0;
  /// Checks the screen as it is, reporting under `what`.
  void check(const std::string& what) {
    ++checked;
    for (const std::string& f : faults(engine->scene())) ADD_FAILURE() << where << ", " << what << ": " << f;
  }
  /// Every scroll position of `list` in `steps` steps, from the top to the end and back to where it was.
  void everyScroll(ListScroll* list, int steps = 24) {
    ASSERT_NE(list, nullptr);
    const float was = list->value;
    for (int i = 0; i <= steps; ++i) {
      list->setValue(1.0f - static_cast<float>(i) / steps);
      std::ostringstream s;
      s << "scrolled to " << list->value;
      check(s.str());
    }
    list->setValue(was);
  }
};

struct Case {
  int progress, openChapters;
  bool fromScenario;
  int lastPlayed;
};
// Fresh, inside chapter 1, its last level, the second chapter reached, a page turn's worth, the
// middle, the last chapter and the finished sequence; chapters opened by their videos or not; and
// the scenario arrangement's own reading of the progress (the level played last there).
const Case kCases[] = {{0, 0, false, 0},  {5, 0, false, 0},  {5, 1, true, 2},   {9, 1, false, 0}, {10, 0, false, 0},
                       {12, 1, false, 0}, {12, 0, true, 3},  {20, 2, false, 0}, {30, 0, false, 0}, {30, 3, true, 25},
                       {45, 4, false, 0}, {51, 5, true, 50}, {56, 0, false, 0}, {56, 6, false, 0}, {56, 6, true, 55}};

std::string nameOf(const Case& c) {
  std::ostringstream s;
  s << "progress " << c.progress << ", " << c.openChapters << " chapters open, from the "
    << (c.fromScenario ? "scenario" : "simple") << " arrangement (last played " << c.lastPlayed << ")";
  return s.str();
}

}  // namespace

TEST_F(SelectionLayout, TheChapterListShowsNoOverlapAtAnyProgressOrScroll) {
  for (const Case& c : kCases) {
    where = "scenario selection, " + nameOf(c);
    open("O_LevelSelection", c.progress, c.openChapters, c.fromScenario, c.lastPlayed);
    check("as it opens");
    everyScroll(engine->scene().findComponent<ListScroll>());
  }
  EXPECT_GT(checked, 100);
}

TEST_F(SelectionLayout, TheLevelPagesShowNoOverlapAtAnyProgressPageOrScroll) {
  for (const Case& c : kCases) {
    where = "simple selection, " + nameOf(c);
    open("LevelSelection", c.progress, c.openChapters, c.fromScenario, c.lastPlayed);
    check("as it opens");
    auto* pager = engine->scene().findComponent<PageSnap>();
    ASSERT_NE(pager, nullptr);
    for (int page = 0; page < pager->pageCount; ++page) {
      pager->GoToScreen(page);
      seconds(0.4);
      check("page " + std::to_string(page + 1));
      if (page == 0) everyScroll(engine->scene().find("SelectionCanvas/pageView/pages/page0")->getComponent<ListScroll>());
    }
  }
  EXPECT_GT(checked, 100);
}

// The level to play next shows its question mark where the level's picture goes, inside the
// frame and above the number; laid over the whole button, the mark sat under the number.
TEST_F(SelectionLayout, TheNextLevelsQuestionMarkSitsAboveItsNumber) {
  open("LevelSelection", 12, 0, false, 0);
  LevelSelection* sel = LevelSelection::instance;
  ASSERT_NE(sel, nullptr);
  ef::Object* button = sel->levelBtns.at(12);
  auto* pic = button->getComponent<LevelPicture>();
  ASSERT_NE(pic, nullptr);
  ASSERT_TRUE(pic->questionMark());
  ASSERT_NE(pic->image, nullptr);
  EXPECT_TRUE(pic->image->gameObject()->activeInHierarchy());
  EXPECT_EQ(pic->image->sprite, sel->questionMarkSp);
  EXPECT_NE(button->getComponent<ef::Image>()->sprite, sel->questionMarkSp) << "the frame keeps its look";
  ef::Object* number = button->find("number");
  ASSERT_NE(number, nullptr);
  EXPECT_TRUE(boxOf(*pic->image->gameObject()).cut(boxOf(*number)).empty());
  EXPECT_FALSE(sel->levelBtns.at(11)->getComponent<LevelPicture>()->questionMark());
}
