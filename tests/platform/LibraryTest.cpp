/*
 * Feeds small SVG clips to the clip library and checks what it takes, what it refuses and in which
 * words, and what a created clip holds and draws. Define reads one clip under a class name, Check
 * also follows the clips it places, and Create builds an instance to inspect or draw. The library
 * is reached through static calls, so a defined class is not tied to one test, and a new test
 * needs class names of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Bitmap.h"
#include "platform/Library.h"
#include "platform/Resources.h"
#include "platform/TextField.h"

namespace {

// root holds the attributes of the root element, so an argument for it replaces the default view
// box instead of adding to it.
std::string Svg(const std::string& body, const std::string& root = "viewBox='0 0 10 10'") {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' " + root + ">" + body +
         "</svg>";
}

// Every clip the game ships: well-formed, frames numbered without gaps, and
// every child clip it places in the library.
TEST(Library, EveryAssetClipLoads) {
  // Counted because an empty listing would skip the loop and pass without checking a clip.
  int count = 0;
  for (std::string_view path : pf::Resources::List("assets/clips/")) {
    if (!path.ends_with(".svg")) continue;
    // The class name is the file name without folder or ending: "assets/clips/Door.svg" gives
    // "Door.svg", and without its last 4 characters "Door".
    std::string name(path.substr(path.rfind('/') + 1));
    name.resize(name.size() - 4);
    std::string why;
    EXPECT_TRUE(pf::Library::Check(name, &why)) << path << ": " << why;
    EXPECT_NE(pf::Library::Create(name), nullptr) << path;
    count++;
  }
  EXPECT_GT(count, 0);
}

// Frame ranges include both ends, so '1-3' beside '3' claims frame 3 twice, while '4-2' runs
// backwards and is refused as a bad number.
TEST(Library, RejectsMalformedClips) {
  struct Case {
    const char* what;
    std::string svg;
    // A piece of the expected message; without it, a clip refused on other grounds would pass as
    // well.
    const char* reason;
  } cases[] = {
      {"not XML", "<svg><g>", "not well-formed"},
      {"not SVG", "<html xmlns:tw='urn:trundlewick:clip'/>", "not <svg>"},
      {"no namespace", "<svg viewBox='0 0 1 1'><g tw:frame='1'/></svg>", "xmlns:tw"},
      {"no view box", Svg("<g tw:frame='1'/>", ""), "viewBox"},
      {"no frames", Svg("<defs/>"), "no frames"},
      {"a gap", Svg("<g tw:frame='1'/><g tw:frame='3'/>"), "frame 2 is missing"},
      {"not from 1", Svg("<g tw:frame='2'/>"), "frame 1 is missing"},
      {"an overlap", Svg("<g tw:frame='1-3'/><g tw:frame='3'/>"), "frame 3 is in two groups"},
      {"a bad range", Svg("<g tw:frame='4-2'/>"), "bad frame number"},
      {"a bad number", Svg("<g tw:frame='one'/>"), "bad frame number"},
      {"art outside frames", Svg("<g tw:frame='1'/><rect width='1' height='1'/>"), "outside every frame"},
      {"a group without a frame", Svg("<g tw:frame='1'/><g/>"), "without tw:frame"},
      {"a label twice", Svg("<g tw:frame='1' tw:label='a'/><g tw:frame='2' tw:label='a'/>"), "on two frames"},
      {"an unknown action", Svg("<g tw:frame='1' tw:action='jump'/>"), "unknown action"},
      {"a go-to past the end", Svg("<g tw:frame='1' tw:action='gotoAndStop(2)'/>"), "frame the clip lacks"},
      {"a go-to to no label", Svg("<g tw:frame='1' tw:action='gotoAndPlay(x)'/>"), "names no label"},
      {"a nested child", Svg("<g tw:frame='1'><g><rect tw:clip='A'/></g></g>"),
       "directly in its frame group"},
      {"a name twice", Svg("<g tw:frame='1'><rect tw:clip='A' tw:name='n'/><text tw:field='n'>x</text></g>"),
       "two children named"},
      {"a bad transform", Svg("<g tw:frame='1'><rect tw:clip='A' transform='spin(3)'/></g>"),
       "bad transform"},
      {"a bad text box", Svg("<g tw:frame='1'><text tw:box='1 2 3'>x</text></g>"), "bad tw:box"},
      {"a marker without a name", Svg("<g tw:frame='1'><circle tw:marker='' r='1'/></g>"), "needs a name"},
  };
  for (auto& c : cases) {
    std::string why;
    EXPECT_FALSE(pf::Library::Define("lib_bad", c.svg, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a prefix test.
    EXPECT_EQ(why.rfind("lib_bad: ", 0), 0u) << why;  // the message names the class
    EXPECT_FALSE(pf::Library::Check("lib_bad", &why)) << c.what;
  }
}

TEST(Library, CheckFollowsChildClips) {
  ASSERT_TRUE(pf::Library::Define("lib_leaf", Svg("<g tw:frame='1'><rect width='2' height='2'/></g>")));
  ASSERT_TRUE(pf::Library::Define("lib_ok", Svg("<g tw:frame='1'><rect tw:clip='lib_leaf'/></g>")));
  // Define takes a clip whose child is not in the library. The loop below depends on this, as
  // lib_loop_a names lib_loop_b before that exists. The lacking child sits in frame 2, so Check
  // has to look past the first frame.
  ASSERT_TRUE(pf::Library::Define("lib_missing",
                                  Svg("<g tw:frame='1'/><g tw:frame='2'><rect tw:clip='lib_nope'/></g>")));
  ASSERT_TRUE(pf::Library::Define("lib_loop_a", Svg("<g tw:frame='1'><rect tw:clip='lib_loop_b'/></g>")));
  ASSERT_TRUE(pf::Library::Define("lib_loop_b", Svg("<g tw:frame='1'><rect tw:clip='lib_loop_a'/></g>")));
  struct Case {
    const char* name;
    bool ok;
    const char* reason;
  } cases[] = {
      {"lib_ok", true, ""},
      {"lib_missing", false, "places \"lib_nope\", which the library lacks"},
      {"lib_loop_a", false, "inside itself"},
      {"lib_absent", false, "no such class"},
  };
  for (auto& c : cases) {
    std::string why;
    EXPECT_EQ(pf::Library::Check(c.name, &why), c.ok) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

TEST(Library, EditorLayersAndUnitsAreAccepted) {
  // What an editor writes: a hidden layer, a name view, pixel sizes.
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' "
      "xmlns:sodipodi='http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd' width='20px' height='10px'>"
      "<sodipodi:namedview/><title>t</title>"
      "<g tw:frame='1' style='display:none' transform='translate(2 0)'><rect width='4' height='4'/>"
      "<text x='1' y='9' font-size='8px' "
      "style='fill:#fff;font-weight:bold'><tspan>one</tspan><tspan>two</tspan></text>"
      "</g></svg>";
  std::string why;
  ASSERT_TRUE(pf::Library::Define("lib_editor", svg, &why)) << why;
  auto mc = pf::Library::Create("lib_editor");
  ASSERT_TRUE(mc);
  ASSERT_EQ(mc->numChildren(), 2);  // the art, and the text as a field
  // The rect starts at 0 and its group moves it by 2, so x is 2; the width stays 4, as the pixel
  // sizes on the root bring no scaling.
  pf::Rectangle art = mc->getChildAt(0)->localBounds(false);
  EXPECT_NEAR(art.x, 2, 1e-6);  // the hidden layer is shown, moved by its transform
  EXPECT_NEAR(art.width, 4, 1e-6);
  auto* tf = dynamic_cast<pf::TextField*>(mc->getChildAt(1));
  ASSERT_NE(tf, nullptr);
  EXPECT_EQ(tf->text(), "one\ntwo");
  EXPECT_EQ(tf->numLines(), 2);
  // "8px" reads as the number 8, and the short colour #fff doubles each digit to FFFFFF.
  EXPECT_EQ(*tf->getTextFormat().size, 8);
  EXPECT_EQ(*tf->getTextFormat().color, 0xFFFFFFu);
  EXPECT_TRUE(*tf->getTextFormat().bold);
}

}  // namespace

// A class's parsed document may be freed once its art is kept as pixels;
// a drawing that needs it again reads it again and draws the same.
TEST(Library, ReleasedDocumentsAreReadAgainWhenDrawn) {
  const char* svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='0 0 60 40'>"
      "<g tw:frame='1'><rect x='5' y='5' width='30' height='20' fill='#3080e0'/>"
      "<use tw:clip='lib_doc_child' x='40' y='20'/></g></svg>";
  // The child's view box is centred on its origin, so placing it at 40,20 in the parent puts the
  // circle's centre there.
  ASSERT_TRUE(pf::Library::Define(
      "lib_doc_child",
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='-10 -10 20 20'>"
      "<g tw:frame='1'><circle r='8' fill='#e0a020'/></g></svg>"));
  ASSERT_TRUE(pf::Library::Define("lib_doc_parent", svg));
  // Builds a new instance for each drawing, so the second cannot lean on an instance left from the
  // first.
  auto draw = [] {
    auto mc = pf::Library::Create("lib_doc_parent");
    pf::BitmapData bmp(60, 40, false, 0xFF000000);
    bmp.draw(*mc);
    return bmp;
  };
  pf::BitmapData before = draw();
  ASSERT_TRUE(pf::Library::HasDocument("lib_doc_parent"));
  ASSERT_TRUE(pf::Library::HasDocument("lib_doc_child"));
  // Naming the parent frees the document of the clip it places too.
  pf::Library::ReleaseDocuments("lib_doc_parent");
  EXPECT_FALSE(pf::Library::HasDocument("lib_doc_parent"));
  EXPECT_FALSE(pf::Library::HasDocument("lib_doc_child"));
  pf::BitmapData after = draw();
  EXPECT_TRUE(pf::Library::HasDocument("lib_doc_parent"));
  // Differences are summed over the 2,400 pixels, so a broken redraw gives one failure and not
  // thousands.
  int bad = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 60; x++) bad += before.getPixel32(x, y) != after.getPixel32(x, y);
  EXPECT_EQ(bad, 0);
  // Two equally blank drawings would match, so one pixel of each shape is checked too: 20,15 is
  // the middle of the rect (5 to 35 by 5 to 25), and 40,20 the middle of the circle.
  EXPECT_EQ(after.getPixel32(20, 15), 0xFF3080E0u);
  EXPECT_EQ(after.getPixel32(40, 20), 0xFFE0A020u);
}
