// The fire markers: one set of points per frame of a marker clip, read from
// its children in order, mirrored for a flipped object, and looked up by a
// frame index held within the list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "objects/GameObj.h"
#include "platform/Library.h"

namespace {

// A marker clip of ten frames, two markers a frame: (f, -2f) and (-3, f).
std::string MarkerClip() {
  std::string body;
  for (int f = 1; f <= 10; f++)
    body += "<g tw:frame='" + std::to_string(f) + "'><rect tw:clip='mk_dot' transform='translate(" +
            std::to_string(f) + "," + std::to_string(-2 * f) +
            ")'/><rect tw:clip='mk_dot' transform='translate(-3," + std::to_string(f) + ")'/></g>";
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:tw='urn:trundlewick:clip' viewBox='0 0 10 10'>" +
         body + "</svg>";
}

TEST(Markers, EachFrameOfTheClipGivesASetOfItsChildrensPoints) {
  std::string why;
  ASSERT_TRUE(pf::Library::Define("mk_dot",
                                  "<svg xmlns='http://www.w3.org/2000/svg' "
                                  "xmlns:tw='urn:trundlewick:clip' viewBox='0 0 2 2'>"
                                  "<g tw:frame='1'><rect width='2' height='2'/></g></svg>",
                                  &why))
      << why;
  ASSERT_TRUE(pf::Library::Define("mk_fire", MarkerClip(), &why)) << why;
  GameObj o;
  o.Init(0);
  o.GetVellupMarkers("mk_fire");
  ASSERT_EQ(o.vellup_markers.size(), 10u);
  for (int f = 1; f <= 10; f++) {
    const WheelMarker& m = o.vellup_markers[std::size_t(f - 1)];
    ASSERT_EQ(m.points.size(), 2u) << f;
    EXPECT_EQ(m.GetPoint(0, false).x, f);
    EXPECT_EQ(m.GetPoint(0, false).y, -2 * f);
    EXPECT_EQ(m.GetPoint(1, false).x, -3);
    EXPECT_EQ(m.GetPoint(0, true).x, -f) << "mirrored";
    EXPECT_EQ(m.GetPoint(1, true).x, 3);
    EXPECT_EQ(m.GetPoint(1, true).y, f);
  }
  EXPECT_EQ(o.vellup_markers[0].GetPoint(2, false).x, 0) << "past the list: the origin";

  // A frame index past either end takes the nearest set.
  struct Case {
    double frame;
    int set;
  } cases[] = {{0, 0}, {3.7, 3}, {9.99, 9}, {12, 9}, {-2, 0}, {NAN, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(o.GetVellupMarkersAt(c.frame), &o.vellup_markers[std::size_t(c.set)]) << c.frame;

  o.GetVellupMarkers("mk_no_such_clip");
  EXPECT_TRUE(o.vellup_markers.empty());
  EXPECT_EQ(o.GetVellupMarkersAt(0), nullptr);
}

}  // namespace
