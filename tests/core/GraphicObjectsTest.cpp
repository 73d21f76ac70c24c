/*
 * Checks the registry that turns library clips into drawable objects, and the separate list kept
 * for a level. The fixture defines a two-frame SVG clip and starts the registry afresh, which
 * leaves the font alone at index 0. The list displayObjs grows with each build and each failed
 * request, while dict leads from a name to a single object, so an index and a name can give
 * different objects. The tests share this static state and count entries exactly, so they depend
 * on the fresh start.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GraphicObjects.h"
#include "core/LevelDobjCache.h"
#include "platform/Library.h"

namespace {

struct Registry : ::testing::Test {
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(pf::Library::Define(
        "go_bg",
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='0 0 100 50'>"
        "<g tw:frame='1' tw:label='first'><rect x='0' y='0' width='100' height='50' fill='#3a7bd5'/></g>"
        "<g tw:frame='2' tw:label='second'><rect x='0' y='0' width='90' height='40' "
        "fill='#ffb13b'/></g></svg>",
        &why))
        << why;
    // Called before each test, and each time it brings the list back to the font alone, whatever
    // the test before had added.
    GraphicObjects::InitOnce();
  }
};

TEST_F(Registry, TheFontIsEntryZero) {
  DisplayObj* font = GraphicObjects::GetDisplayObjByIndex(0);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font, GraphicObjects::GetDisplayObjByName("font1"));
  EXPECT_EQ(font, GraphicObjects::fontDobj.get());
  EXPECT_EQ(GraphicObjects::displayObjs.size(), 1u);
  // A character code is used directly as the frame index, so 'A' reads frame 65 and the last code
  // covered is 254.
  EXPECT_EQ(font->GetNumFrames(), 255);
  EXPECT_TRUE(font->labels.empty());
  EXPECT_EQ(font->origMC, nullptr);
  for (int c = 0; c < 255; c++) {
    EXPECT_EQ(font->GetXOffset(c), 0);
    EXPECT_EQ(font->GetYOffset(c), 0);
  }
  // Glyphs are white with a black shadow down and to the right.
  auto a = font->GetBitmapData('A');
  ASSERT_TRUE(a);
  bool white = false, black = false;
  for (int y = 0; y < a->height(); y++)
    for (int x = 0; x < a->width(); x++) {
      std::uint32_t p = a->getPixel32(x, y);
      if (p == 0xFFFFFFFF) white = true;
      // The alpha test is needed because an empty pixel, 0x00000000, also has black as its colour.
      // Anything above 0xC0 counts, so the shadow need not be fully opaque.
      if ((p >> 24) > 0xC0 && (p & 0xFFFFFF) == 0) black = true;
    }
  EXPECT_TRUE(white);
  EXPECT_TRUE(black);
  EXPECT_GT(font->GetWidth('W'), font->GetWidth('i'));
}

TEST_F(Registry, ANameIsBuiltOnceThenFound) {
  DisplayObj* a = GraphicObjects::GetDisplayObjByName("go_bg");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GraphicObjects::GetDisplayObjByName("go_bg"), a);
  // The font and this clip; the second request added nothing.
  EXPECT_EQ(GraphicObjects::displayObjs.size(), 2u);
  EXPECT_EQ(GraphicObjects::GetDisplayObjByIndex(1), a);
  EXPECT_EQ(a->GetNumFrames(), 2);
  EXPECT_EQ(a->GetXOffset(0), -2);  // looked up by name: with the margin
  EXPECT_EQ(a->origName, "go_bg");
  // Frames count from 0 here and from 1 in the SVG, so the label on tw:frame 2 gives 1.
  EXPECT_EQ(GraphicObjects::GetFrameIndexLabel(1, "second"), 1);
  // An unknown label gives 0, which is also the index of the first frame, so the result alone
  // cannot tell the two apart.
  EXPECT_EQ(GraphicObjects::GetFrameIndexLabel(1, "none"), 0);
  // Entry 1, frame 0: the blue fill of the first frame with full alpha in the top byte.
  EXPECT_EQ(GraphicObjects::GetPixelAt(1, 0, 10, 10), 0xFF3A7BD5u);
  // Its frames hold the art: the renderer's parsed document is freed.
  EXPECT_FALSE(pf::Library::HasDocument("go_bg"));
}

TEST_F(Registry, AMissingNameIsTriedAgainEachTime) {
  // A name of this run's own: the library keeps what an earlier run defined.
  static int runs = 0;
  const std::string missing = "go_missing_" + std::to_string(++runs);
  for (int i = 0; i < 3; i++) EXPECT_EQ(GraphicObjects::GetDisplayObjByName(missing), nullptr);
  // Each failed request appends a null entry: the font and three failures make 4. Code that walks
  // the list must expect nulls.
  ASSERT_EQ(GraphicObjects::displayObjs.size(), 4u);
  for (int i = 1; i < 4; i++) EXPECT_EQ(GraphicObjects::GetDisplayObjByIndex(i), nullptr);
  // A failure is not kept under its name, which is what lets a later request try again.
  EXPECT_EQ(GraphicObjects::dict.count(missing), 0u);
  // Once the library has it, the next request builds it.
  ASSERT_TRUE(pf::Library::Define(
      missing,
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='0 0 4 4'>"
      "<g tw:frame='1'><rect width='4' height='4'/></g></svg>"));
  EXPECT_NE(GraphicObjects::GetDisplayObjByName(missing), nullptr);
  EXPECT_EQ(GraphicObjects::displayObjs.size(), 5u);
}

TEST_F(Registry, AddWithoutTheMarginThenFindIt) {
  DisplayObj* bg = GraphicObjects::Add("go_bg", 2);
  ASSERT_NE(bg, nullptr);
  // The margin would move the offset to -2; without it the offset and size are those of the art,
  // 100 by 50.
  EXPECT_EQ(bg->GetXOffset(0), 0);
  EXPECT_EQ(bg->GetWidth(0), 100);
  EXPECT_EQ(bg->GetHeight(0), 50);
  EXPECT_EQ(GraphicObjects::GetDisplayObjByName("go_bg"), bg);
  EXPECT_EQ(GraphicObjects::displayObjs.size(), 2u);
}

TEST_F(Registry, AddingANameAgainReplacesItInTheMapOnly) {
  DisplayObj* first = GraphicObjects::Add("go_bg", 0);
  // Add does not look for an existing entry, unlike GetDisplayObjByName. It builds a second object
  // and points the name at it, while the first keeps its index.
  DisplayObj* second = GraphicObjects::Add("go_bg", 2);
  EXPECT_NE(first, second);
  EXPECT_EQ(GraphicObjects::GetDisplayObjByName("go_bg"), second);
  EXPECT_EQ(GraphicObjects::GetDisplayObjByIndex(1), first);
  EXPECT_EQ(GraphicObjects::GetDisplayObjByIndex(2), second);
  // With a third argument the object is filed under that name, so the entry for the clip's own
  // name is left alone.
  DisplayObj* other = GraphicObjects::Add("go_bg", 0, "go_other");
  EXPECT_EQ(GraphicObjects::GetDisplayObjByName("go_other"), other);
  EXPECT_EQ(GraphicObjects::GetDisplayObjByName("go_bg"), second);
}

TEST_F(Registry, ListOnlyEntries) {
  std::string seen;
  EXPECT_EQ(GraphicObjects::Create("go_bg", "ignored", 0, [&](pf::MovieClip& mc) { seen = mc.className(); }),
            0);
  EXPECT_EQ(seen, "go_bg");
  GraphicObjects::AddDobjEmptyBitmap("ignored", 8, 4, false);
  // The font, the clip from Create and the blank bitmap. The last two can be reached by index
  // only, since neither name went into the map.
  ASSERT_EQ(GraphicObjects::displayObjs.size(), 3u);
  EXPECT_EQ(GraphicObjects::dict.size(), 1u);  // only the font
  DisplayObj* blank = GraphicObjects::GetDisplayObjByIndex(2);
  ASSERT_EQ(blank->GetNumFrames(), 1);
  auto bmp = blank->GetBitmapData(0);
  EXPECT_EQ(bmp->width(), 8);
  EXPECT_FALSE(bmp->transparent());
  // Not transparent, so the untouched pixels are opaque black and not clear.
  EXPECT_EQ(bmp->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(*blank->GetSourceRect(0), (pf::Rectangle{0, 0, 8, 4}));
}

TEST_F(Registry, LevelCache) {
  LevelDobjCache::InitOnce();
  // Unlike the registry, a failed request leaves no null entry behind.
  EXPECT_EQ(LevelDobjCache::Add("go_missing_too", 0, 1), nullptr);
  EXPECT_TRUE(LevelDobjCache::list.empty());
  int calls = 0;
  DisplayObj* d = LevelDobjCache::Add("go_bg", 0, 0.5, [&](pf::MovieClip&) { calls++; });
  ASSERT_NE(d, nullptr);
  // The callback runs once for each of the clip's two frames.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(d->GetWidth(0), 54);  // 100 x 0.5 plus the margin
  EXPECT_EQ(LevelDobjCache::list.size(), 1u);
  LevelDobjCache::ExitForLevel();
  // Leaving a level keeps the objects; the start of the next one clears them.
  EXPECT_EQ(LevelDobjCache::list.size(), 1u);
  LevelDobjCache::InitForLevel();
  EXPECT_TRUE(LevelDobjCache::list.empty());
  EXPECT_EQ(GraphicObjects::displayObjs.size(), 1u);  // the registry is not involved
}

}  // namespace
