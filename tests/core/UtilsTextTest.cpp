// Parameter strings, time and number texts, parsers and dotted drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/Utils.h"
#include "game/Game.h"
#include "platform/Bitmap.h"
#include "support/TestSupport.h"

namespace {

// GetParams stores the names and values in static lists, and the readers look in whatever the last
// parse left there. A default applies when the name is missing.
TEST(ParamStrings, ReadersAfterAParse) {
  Utils::GetParams("speed=3,on=true,name=x");
  EXPECT_EQ(Utils::GetParamNumber("speed"), 3);
  EXPECT_TRUE(Utils::GetParamBool("on"));
  EXPECT_EQ(Utils::GetParamString("name"), "x");
  EXPECT_EQ(Utils::GetParamInt("missing", 7), 7);
  EXPECT_EQ(Utils::GetParamInt("missing", 7.9), 7) << "a real default is truncated";
  EXPECT_EQ(Utils::GetParam("missing", std::string("d")), "d");
  EXPECT_TRUE(Utils::GetParamExists("on"));
  EXPECT_FALSE(Utils::GetParamExists("On")) << "names are case-sensitive";
  // The text is put together again from the stored lists, in their order.
  EXPECT_EQ(Utils::MakeParamString(), "speed=3,on=true,name=x");
}

// The text is cut at each comma and each part at its "=". Spaces stay part of the name or value,
// so "a = 1" has to be asked for as "a " with its trailing space.
TEST(ParamStrings, PiecesAreSplitAndNotTrimmed) {
  struct Case {
    const char* text;
    const char* name;
    std::optional<std::string> value;  // nullopt: the name is there without a value
  } cases[] = {
      {"a=1,a=2", "a", "1"},           // the first of a name wins
      {"a=b=c", "a", "b"},             // a third piece is dropped
      {"a = 1", "a ", " 1"},           // nothing trimmed
      {"flag", "flag", std::nullopt},  // no "="
      {"x=", "x", ""},                 // empty, not absent
      {"p=1,", "", std::nullopt},      // a trailing comma makes an empty name
  };
  for (const auto& c : cases) {
    Utils::GetParams(c.text);
    // The name is checked first, because GetParam gives nullopt both for a missing name and for
    // one without a value.
    ASSERT_TRUE(Utils::GetParamExists(c.name)) << c.text;
    EXPECT_EQ(Utils::GetParam(c.name), c.value) << c.text;
  }
}

TEST(ParamStrings, ValuesAsNumbersAndBooleans) {
  Utils::GetParams("flag,x=,y=abc,t=TRUE,u=1,v=3.7,w=-3.7");
  // The default is for missing names only; this one is there, so the default true is not used.
  EXPECT_FALSE(Utils::GetParamBool("flag", true)) << "present without a value";
  EXPECT_TRUE(std::isnan(Utils::GetParamNumber("flag")));
  // A value that is not a number reads as NaN through GetParamNumber but as 0 through GetParamInt.
  EXPECT_EQ(Utils::GetParamInt("flag"), 0);
  EXPECT_EQ(Utils::GetParamNumber("x"), 0);
  EXPECT_TRUE(std::isnan(Utils::GetParamNumber("y")));
  EXPECT_EQ(Utils::GetParamInt("y"), 0);
  // Neither "TRUE" nor "1" counts as true; the value is matched with its case.
  EXPECT_FALSE(Utils::GetParamBool("t"));
  EXPECT_FALSE(Utils::GetParamBool("u"));
  // Integers are cut towards zero, so 3.7 gives 3 and -3.7 gives -3, not -4.
  EXPECT_EQ(Utils::GetParamInt("v"), 3);
  EXPECT_EQ(Utils::GetParamInt("w"), -3);
  EXPECT_TRUE(Utils::GetParamBool("missing", true));
}

TEST(ParamStrings, EmptyTextAndInstalledLists) {
  Utils::GetParams("a=1");
  auto kept = Utils::paramNames;
  Utils::GetParams("");
  EXPECT_TRUE(Utils::paramNames.empty());
  EXPECT_EQ(kept.size(), 1u) << "a caller's copy of the old lists is untouched";
  // A null text acts like an empty one: the lists are emptied, so "a" is missing and the default 5
  // comes back.
  Utils::GetParams(nullptr);
  EXPECT_EQ(Utils::GetParamNumber("a", 5), 5);

  // A caller may install its own lists; a value list shorter than the names
  // reads as absent rather than past its end.
  Utils::paramNames = {"k", "j"};
  Utils::paramValues = {std::string("4")};
  EXPECT_EQ(Utils::GetParamInt("k"), 4);
  EXPECT_FALSE(Utils::GetParam("j").has_value());
  // Changing a parameter replaces the value of a name already in the list. An unknown name, as
  // below, is ignored and not added.
  Utils::ChangeParam("k", "9");
  EXPECT_EQ(Utils::GetParamInt("k"), 9);
  Utils::ChangeParam("nope", "1");
  EXPECT_FALSE(Utils::GetParamExists("nope"));
}

TEST(TimeTexts, FramesAtFiftyASecond) {
  // Fifty frames make a second, so one frame is two hundredths. 3725 frames are 74 seconds and 25
  // frames, that is 1 minute, 14 seconds and 50 hundredths. Minutes are not carried into hours:
  // 180000 frames read as 60 minutes. Only the middle form leaves the seconds without a leading
  // zero, so 3250 frames are "1:5" there and "1:05" on the clock.
  struct Case {
    int frames;
    const char* full;    // minutes:seconds:hundredths
    const char* minSec;  // minutes:seconds, unpadded
    const char* clock;   // minutes:seconds as a player reads them
  } cases[] = {
      {3725, "1:14:50", "1:14", "1:14"}, {49, "0:00:98", "0:0", "0:00"},
      {50, "0:01:00", "0:1", "0:01"},    {3000, "1:00:00", "1:0", "1:00"},
      {0, "0:00:00", "0:0", "0:00"},     {180000, "60:00:00", "60:0", "60:00"},
      {3250, "1:05:00", "1:5", "1:05"},  {450, "0:09:00", "0:9", "0:09"},
      {2999, "0:59:98", "0:59", "0:59"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::CounterToMinutesSecondsMilisecondsString(c.frames), c.full) << c.frames;
    EXPECT_EQ(Utils::CounterToMinutesSecondsString(c.frames), c.minSec) << c.frames;
    EXPECT_EQ(Utils::CounterToClockString(c.frames), c.clock) << c.frames;
  }
  // The call also leaves its three parts in static strings, which hold the result of the latest
  // call only.
  Utils::CounterToMinutesSecondsMilisecondsString(3725);
  EXPECT_EQ(Utils::minutesString, "1");
  EXPECT_EQ(Utils::secondsString, "14");
  EXPECT_EQ(Utils::miliString, "50");
  // 51 frames are one second and one frame; the two hundredths are not padded.
  EXPECT_EQ(Utils::CounterToSecondsString(51), "1:2");
}

TEST(NumberTexts, TwoDecimalsAndPlaces) {
  // The value is taken up to the next hundredth, not to the nearest: 1.001 gives 1.01, and -1.234
  // goes up to -1.23. In floating point 0.07 * 100 comes out slightly above 7, so it goes up to 8
  // and reads "0.08".
  struct Case {
    double v;
    const char* want;
  } dp[] = {{3, "3.00"}, {3.5, "3.50"}, {1.001, "1.01"}, {-1.234, "-1.23"}, {0, "0.00"}, {0.07, "0.08"}};
  for (const auto& c : dp) EXPECT_EQ(Utils::NumberToString2DP(c.v), c.want) << c.v;
  // One decimal goes up in the same way: 12.1 tenths become 13.
  EXPECT_DOUBLE_EQ(Utils::DP1(1.21), 1.3);

  // The index counts from 0, so the place shown is index + 1. Places 11 to 13 take "th" although
  // they end in 1, 2 and 3.
  struct Place {
    int index;
    const char* want;
  } places[] = {{0, "1st"},   {1, "2nd"},   {2, "3rd"},   {3, "4th"},   {10, "11th"},
                {11, "12th"}, {12, "13th"}, {20, "21st"}, {21, "22nd"}, {22, "23rd"},
                {30, "31st"}, {39, "40th"}, {40, "41th"}, {-1, "0st"}};
  for (const auto& p : places) EXPECT_EQ(Utils::GetCardinalString(p.index), p.want) << p.index;
  EXPECT_EQ(Utils::AddLeadingZeroes(7, 3), "07");
  EXPECT_EQ(Utils::AddLeadingZeroes(12, 3), "12");
}

TEST(Parsers, ColoursPointsAndDigitRows) {
  // The three pieces become the red, green and blue bytes from the top down: 255 is FF, 128 is 80
  // and 0 is 00. A piece above 255 runs into the bits above its own byte, as the 256 below shows.
  EXPECT_EQ(Utils::rgbStringToUint("255,128,0"), 0xFF8000u);
  EXPECT_EQ(Utils::rgbStringToUint("0,0,255"), 255u);
  EXPECT_EQ(Utils::rgbStringToUint("abc"), 0u);
  EXPECT_EQ(Utils::rgbStringToUint("1,2"), 0x010200u) << "a missing piece is 0";
  EXPECT_EQ(Utils::rgbStringToUint("256,0,0"), 0x1000000u) << "no masking";
  EXPECT_EQ(Utils::rgbToHex(255), "0000FF");
  // Only the low 24 bits are written, as six digits, so the leading 1 is dropped.
  EXPECT_EQ(Utils::rgbToHex(0x1ABCDEF), "ABCDEF");

  // Numbers are taken in pairs; a list of three gives no points at all, not one point and a
  // remainder.
  EXPECT_TRUE(Utils::PointArrayFromString("1,2,3").empty());
  EXPECT_TRUE(Utils::PointArrayFromString("").empty());
  auto pts = Utils::PointArrayFromString("1,2,3,4");
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[1].x, 3);
  EXPECT_EQ(pts[1].y, 4);

  // One cell per character, however many bytes it takes.
  struct Cells {
    const char* text;
    // A character that is not a decimal digit gives 0, the letter "a" included. The accented
    // letter takes two bytes, the euro sign three and the emoji four, yet each fills a single
    // cell, so the digits after them keep their column.
    std::vector<std::int32_t> want;
  } cells[] = {{"0129a", {0, 1, 2, 9, 0}},
               {"", {}},
               {"3\u00e94", {3, 0, 4}},
               {"\u20ac7\U0001F600", {0, 7, 0}},
               {"\xff"
                "5",
                {0, 5}}};  // a stray byte is one character
  for (const auto& c : cells) EXPECT_EQ(Utils::HexArrayFromString(c.text), c.want) << c.text;
  EXPECT_EQ(Utils::RemoveWhiteSpace("a b c"), "ab c");
}

TEST(DottedDrawing, ReplacesPixelsAndSkipsOutside) {
  pf::BitmapData bmp(10, 10, true, 0);
  // Nine steps from x = 0 to x = 9 plot ten points, one on each pixel. The half-transparent colour
  // is stored as it is and not blended with what was there.
  Utils::RenderDotLine(bmp, 0, 0, 9, 0, 9, 0x80FF0000);
  for (int x = 0; x < 10; x++) EXPECT_EQ(bmp.getPixel32(x, 0), 0x80FF0000u) << x;
  Utils::RenderDotLine(bmp, 5, 5, 100, 100, 0, 0xFF00FF00);  // steps 0: the first pixel only
  EXPECT_EQ(bmp.getPixel32(5, 5), 0xFF00FF00u);
  EXPECT_EQ(bmp.getPixel32(6, 6), 0u);
  // This diagonal also runs over (5, 5) and (6, 6), so it has to come after the checks on those
  // pixels.
  Utils::RenderDotLine(bmp, -5, -5, 50, 50, 100, 0xFFFFFFFF);  // off the edges: no crash
  // Both far edges are drawn at x + width and y + height: 1 + 5 = 6 across and 2 + 5 = 7 down,
  // which makes the outline six pixels wide and high.
  Utils::RenderRectangle(bmp, {1, 2, 5, 5}, 0xFF0000FF);
  EXPECT_EQ(bmp.getPixel32(6, 2), 0xFF0000FFu) << "the right edge is x + width";
  EXPECT_EQ(bmp.getPixel32(1, 7), 0xFF0000FFu);
  Utils::RenderCircle(bmp, 5, 5, 3, 0xFFABCDEF);
  // The rightmost point of the circle is the centre plus the radius, 5 + 3 = 8.
  EXPECT_EQ(bmp.getPixel32(8, 5), 0xFFABCDEFu);
}

TEST(Trace, OnlyWhileDebugPrinting) {
  testing_support::TraceCapture capture;
  Utils::trace("quiet");
  Utils::print("never");
  Utils::traceerror("never");
  // Nothing may come through while Game::debugPrint is off, which this test expects it to be at
  // the start.
  EXPECT_TRUE(capture.lines().empty());
  Game::debugPrint = true;
  Utils::trace("loud");
  // The flag is shared by the whole program, so it is switched off again before the test ends.
  Game::debugPrint = false;
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"loud"});
}

}  // namespace
