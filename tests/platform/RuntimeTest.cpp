// The frame driver with the headless backend: input reaches the stage before
// its frame, the clock runs on frame time, every frame is shown.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/InputScript.h"
#include "platform/Keys.h"
#include "platform/Pixel.h"
#include "platform/QuitSignals.h"
#include "platform/Runtime.h"

namespace {

using K = pf::InputEvent::Kind;

// The comment and the blank line yield no event, so the script gives seven. Leading spaces are
// allowed, and events stay in script order even when frame numbers go down: the mousemove for
// frame 5 follows frame 302 and is still out[4].
TEST(InputScript, ReadsEveryKindOfLine) {
  std::vector<pf::HeadlessBackend::Scheduled> out;
  std::string error;
  ASSERT_TRUE(
      pf::ParseInputScript("# a comment\n\n120 mousedown 320 240\n"
                           "121 mouseup 320.5 240\n300 keydown 80\n302 keyup 80\n"
                           "  5 mousemove 1 2\n6 wheel -2\n7 text hello there\n",
                           out, &error))
      << error;
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0].frame, 120);
  EXPECT_EQ(out[0].event.kind, K::MouseDown);
  EXPECT_EQ(out[1].event.x, 320.5);
  EXPECT_EQ(out[2].event.keyCode, 80);
  EXPECT_EQ(out[3].event.kind, K::KeyUp);
  EXPECT_EQ(out[4].event.kind, K::MouseMove);
  EXPECT_EQ(out[5].event.delta, -2);
  EXPECT_EQ(out[6].event.text, "hello there");
}

// A byte-order mark an editor put before the first line is no part of it;
// one anywhere else is.
TEST(InputScript, SkipsAByteOrderMarkAtTheStartOnly) {
  struct Case {
    // The mark is a literal of its own because a hex escape takes in every hex digit after it:
    // \xBF followed directly by 5 would be read as one number. The last case has only two of the
    // mark's three bytes and is refused.
    const char* text;
    bool ok;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "5 keydown 80\n",
       true},
      {"\xEF\xBB\xBF"
       "# a comment\n5 keydown 80\n",
       true},
      {"5 keydown 80\n\xEF\xBB\xBF"
       "6 keyup 80\n",
       false},
      {"\xEF\xBB"
       "5 keydown 80\n",
       false},
  };
  for (const auto& c : cases) {
    std::vector<pf::HeadlessBackend::Scheduled> out;
    std::string error;
    EXPECT_EQ(pf::ParseInputScript(c.text, out, &error), c.ok) << c.text << ": " << error;
    if (c.ok) {
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0].frame, 5);
      EXPECT_EQ(out[0].event.keyCode, 80);
    }
  }
}

TEST(InputScript, ReadsTheEdgesOfEachRange) {
  std::vector<pf::HeadlessBackend::Scheduled> out;
  std::string error;
  // Doubles just below 2^63 are 1024 apart, so 2^63 - 1024 is the highest frame number that
  // survives a trip through one. Key codes run from 0 to 255 and wheel steps span the whole int
  // range, both ends included.
  ASSERT_TRUE(
      pf::ParseInputScript("9223372036854774784 keydown 255\n1 keyup 0\n1 wheel -2147483648\n"
                           "1 wheel 2147483647\n1 mousemove -1e308 1e308\n",
                           out, &error))
      << error;
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].frame, 9223372036854774784);  // the last double below 2^63
  EXPECT_EQ(out[0].event.keyCode, 255);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type.
  EXPECT_EQ(out[2].event.delta, -2147483647 - 1);
  EXPECT_EQ(out[3].event.delta, 2147483647);
  EXPECT_EQ(out[4].event.x, -1e308);
}

TEST(InputScript, RejectsBadLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 keydown 80", "line 1: expected a frame number"},
      {"x keydown 80", "line 1: expected a frame number"},
      {"1.5 keydown 80", "line 1: expected a frame number"},
      {"\n2 keydown 256", "line 2: keydown needs a key code 0..255"},
      {"3 jump", "line 1: unknown event 'jump'"},
      {"3 mousedown 5", "line 1: mousedown needs x and y"},
      {"3 keyup 5 6", "line 1: unexpected '6'"},
      // Numbers that cannot become the integers they stand for.
      {"5 wheel 1e300", "line 1: wheel needs a whole number of steps"},
      {"5 wheel nan", "line 1: wheel needs a whole number of steps"},
      {"5 wheel -inf", "line 1: wheel needs a whole number of steps"},
      {"5 wheel 2147483648", "line 1: wheel needs a whole number of steps"},
      {"5 wheel 1.5", "line 1: wheel needs a whole number of steps"},
      {"9223372036854775808 keydown 80", "line 1: expected a frame number"},
      {"1e300 keydown 80", "line 1: expected a frame number"},
      {"nan keydown 80", "line 1: expected a frame number"},
      {"inf keydown 80", "line 1: expected a frame number"},
      {"# fine\n5 keydown nan", "line 2: keydown needs a key code 0..255"},
      {"5 mousemove inf 2", "line 1: mousemove needs x and y"},
      {"5 mouseup 1 nan", "line 1: mouseup needs x and y"},
  };
  for (const auto& c : cases) {
    std::vector<pf::HeadlessBackend::Scheduled> out;
    std::string error;
    EXPECT_FALSE(pf::ParseInputScript(c.text, out, &error)) << c.text;
    // rfind from position 0 can match only at the start, so this is a prefix test: 0 on a match,
    // npos otherwise. The message may go on after the expected words.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

// Each at line opens a new section, numbered from 1; events ahead of the first one belong to
// section 0 with an empty name. Frames stay as written, so the mousedown keeps 10 and is not
// shifted by the 5 before it.
TEST(InputScript, AtLinesStartSectionsCountedFromAScreen) {
  std::vector<pf::HeadlessBackend::Scheduled> out;
  std::string error;
  // With this check an unknown screen name is an error; without it, as at the end of this test,
  // the name is accepted.
  auto known = [](const std::string& name) { return name == "title" || name == "gamescreen"; };
  ASSERT_TRUE(
      pf::ParseInputScript("5 keydown 80\nat title\n10 mousedown 1 2\n  at   gamescreen \n3 keyup 80\n"
                           "at title\n1 keydown 77\n",
                           out, &error, known))
      << error;
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].at, "");
  EXPECT_EQ(out[0].section, 0);
  EXPECT_EQ(out[1].at, "title");
  EXPECT_EQ(out[1].frame, 10);
  EXPECT_EQ(out[2].at, "gamescreen");
  EXPECT_EQ(out[2].section, 2);
  EXPECT_EQ(out[3].at, "title");
  EXPECT_EQ(out[3].section, 3) << "the same screen again is a section of its own";

  struct Case {
    const char* text;
    const char* error;
  } cases[] = {{"at", "line 1: at needs the name of a screen"},
               {"1 keydown 80\nat title now", "line 2: unexpected 'now'"},
               {"at nowhere", "line 1: no screen is named 'nowhere'"}};
  for (const auto& c : cases) {
    out.clear();
    EXPECT_FALSE(pf::ParseInputScript(c.text, out, &error, known)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_TRUE(pf::ParseInputScript("at nowhere\n", out, &error)) << "any name without a check";
}

// The events of an "at" section wait for its screen, once the events before
// them have all been given, and count their frames from the frame the
// screen first showed.
TEST(HeadlessRuntime, ScriptSectionsWaitForTheirScreens) {
  std::vector<pf::HeadlessBackend::Scheduled> script;
  std::string error;
  ASSERT_TRUE(pf::ParseInputScript("2 keydown 1\nat b\n1 keydown 2\n3 keydown 3\nat a\n2 keydown 4\n", script,
                                   &error));
  pf::HeadlessBackend backend(std::move(script));
  // The screen each frame shows: a until frame 4, b from frame 5, a again
  // from frame 12. Input for a frame is taken once the frame before is shown.
  std::int64_t frame = 0;
  // The probe reads frame by reference, so it follows the loop below. It answers for frame - 1
  // because input for a frame is collected before that frame is shown: when collecting for 6 it
  // reports frame 5, which is b.
  backend.setScreenProbe([&] {
    std::int64_t shown = frame - 1;
    return shown >= 12 ? "a" : shown >= 5 ? "b" : "a";
  });
  std::vector<std::pair<std::int64_t, int>> got;
  for (frame = 1; frame <= 20; frame++) {
    std::vector<pf::InputEvent> in;
    backend.collectInput(frame, in);
    for (auto& e : in) got.emplace_back(frame, e.keyCode);
  }
  // b first shows on frame 5: its events come on frames 6 and 8; the a
  // after them waits for a to show again (frame 12) although it showed
  // before.
  const std::vector<std::pair<std::int64_t, int>> expected = {{2, 1}, {6, 2}, {8, 3}, {14, 4}};
  EXPECT_EQ(got, expected);
}

// One log takes the entries of both listeners, so their order can be compared. At 50 frames a
// second the clock moves 20 ms a frame: 0, 20, 40. The rate of 25 is set after frame 2, yet frame
// 3 still falls at 40; the 40 ms step first shows between frames 3 and 4, at 80.
TEST(HeadlessRuntime, InputArrivesBeforeItsFrameAndFramesAreShown) {
  auto stage = std::make_shared<pf::Stage>();
  pf::HeadlessBackend backend;
  pf::InputEvent down;
  down.kind = K::KeyDown;
  down.keyCode = 80;
  backend.inject(3, down);
  pf::Runtime runtime(backend, *stage);

  std::vector<std::string> log;
  stage->addEventListener(pf::EventType::KEY_DOWN, [&](pf::Event&) { log.push_back("key"); });
  stage->addEventListener(pf::EventType::ENTER_FRAME, [&](pf::Event&) {
    log.push_back("frame@" + std::to_string(int(pf::Clock::Now())));
  });
  std::vector<std::int64_t> shown;
  runtime.onFrameDone([&](std::int64_t n, const pf::BitmapData&) { shown.push_back(n); });

  stage->frameRate = 50;
  runtime.run(2);
  stage->frameRate = 25;  // the rate can change while running
  // The argument is a total and not a further count: after run(2), run(4) adds frames 3 and 4,
  // which is why shown ends at 4.
  runtime.run(4);
  EXPECT_EQ(log, (std::vector<std::string>{"frame@0", "frame@20", "key", "frame@40", "frame@80"}));
  EXPECT_EQ(shown, (std::vector<std::int64_t>{1, 2, 3, 4}));
  ASSERT_NE(backend.lastFrame(), nullptr);
  EXPECT_EQ(backend.lastFrame()->width(), 640);
}

TEST(HeadlessRuntime, TheStagePictureIsComposedEachFrame) {
  auto stage = std::make_shared<pf::Stage>();
  pf::HeadlessBackend backend;
  pf::Runtime runtime(backend, *stage);
  auto bmp = std::make_shared<pf::Bitmap>(std::make_shared<pf::BitmapData>(4, 4, true, 0xFF00FF00));
  bmp->setX(10);
  bmp->setY(20);
  stage->addChild(bmp);
  runtime.step();
  // A reference kept over the second step: the runtime composes into the same bitmap, so pic shows
  // the new frame without being fetched again.
  const pf::BitmapData& pic = runtime.frameBitmap();
  EXPECT_EQ(pic.getPixel32(11, 21), 0xFF00FF00u);
  EXPECT_EQ(pic.getPixel32(9, 21), stage->color);
  bmp->alpha = 0.5;
  runtime.step();
  std::uint32_t half = pic.getPixel32(11, 21);
  EXPECT_NEAR(int((half >> 8) & 0xFF), 128, 1) << "half green over black";
}

TEST(HeadlessRuntime, QuitEndsTheRun) {
  auto stage = std::make_shared<pf::Stage>();
  pf::HeadlessBackend backend;
  // Taken as input to frame 2, which is still completed: framesDone ends at 2, well short of the
  // 10 asked for.
  backend.inject(2, pf::InputEvent{});  // Quit
  pf::Runtime runtime(backend, *stage);
  runtime.run(10);
  EXPECT_EQ(runtime.framesDone(), 2);
  EXPECT_TRUE(runtime.quitRequested());
}

// Each quit signal, caught, ends the run after the frame under way and
// leaves the process running.
TEST(HeadlessRuntime, AQuitSignalEndsTheRun) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before = {};
    // A null new action only reads the current one. It has to be saved before the next line
    // replaces it, so that the end of the loop can put it back.
    sigaction(sig, nullptr, &before);
    std::signal(sig, SIG_DFL);  // as if not ignored where the tests started
    pf::ResetQuitSignal();
    pf::CatchQuitSignals();
    auto stage = std::make_shared<pf::Stage>();
    pf::HeadlessBackend backend;
    pf::Runtime runtime(backend, *stage);
    runtime.onFrameDone([sig](std::int64_t n, const pf::BitmapData&) {
      // raise returns only after the handler has run, so the quit is noted while frame 3 is
      // finishing and frame 4 never starts. Uncaught, the default action would end the whole test
      // process.
      if (n == 3) std::raise(sig);
    });
    runtime.run(10);
    EXPECT_EQ(runtime.framesDone(), 3) << strsignal(sig);
    EXPECT_TRUE(runtime.quitRequested());
    sigaction(sig, &before, nullptr);
    // The noted signal outlives this runtime, so it is cleared for the tests that follow.
    pf::ResetQuitSignal();
  }
}

// The scancode says where a key sits, the keycode what the layout puts there. Letters go by the
// keycode; row digits and punctuation go by position when the layout yields another symbol. SDLK_p
// is 112, the lowercase letter, and must become 80: passed through unchanged it would be the code
// of F1.
TEST(KeyMapping, BrowserCodesFromSdlKeys) {
  struct Case {
    SDL_Scancode scan;
    SDL_Keycode key;
    int want;
  } cases[] = {
      {SDL_SCANCODE_P, SDLK_p, 80},
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 77},  // a layout where M sits on the semicolon key
      {SDL_SCANCODE_Q, SDLK_a, 65},          // letters follow the layout
      {SDL_SCANCODE_0, SDLK_0, 48},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, 49},  // digits by position when the layout shifts them
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109},
      {SDL_SCANCODE_F1, SDLK_F1, 112},
      {SDL_SCANCODE_F9, SDLK_F9, 120},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, 188},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, 189},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, 191},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_CARET, 219},  // punctuation by position
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
      {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pf::KeyCodeFromSdl(c.scan, c.key), c.want) << SDL_GetScancodeName(c.scan);
}

TEST(Pixels, PremultipliedRoundTripAndOver) {
  // Channels are alpha, red, green and blue from the top byte down. Red 255 at alpha 128 is stored
  // as 255 * 128 / 255 = 128, and dividing by the alpha brings 255 back.
  EXPECT_EQ(pf::pixel::Premultiply(0x80FF0000), 0x80800000u);
  EXPECT_EQ(pf::pixel::Unpremultiply(0x80800000), 0x80FF0000u);
  EXPECT_EQ(pf::pixel::Premultiply(0x00FFFFFF), 0u);
  EXPECT_EQ(pf::pixel::Over(0xFF112233, 0xFF445566), 0xFF112233u);
  EXPECT_EQ(pf::pixel::Over(0, 0xFF445566), 0xFF445566u);
  // Both pixels are premultiplied. The lower one keeps (255 - 128) / 255 of itself: blue 255
  // becomes 127 = 0x7F, red 0x80 is added as it stands, and alpha is 128 + 127 = 255.
  EXPECT_EQ(pf::pixel::Over(0x80800000, 0xFF0000FF), 0xFF80007Fu);
  pf::BitmapData opaque(2, 2, false, 0x12345678);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF345678u) << "a bitmap without alpha is opaque";
  // The alpha byte given is dropped and the colour kept, even for alpha 0.
  opaque.setPixel32(1, 1, 0x00ABCDEF);
  EXPECT_EQ(opaque.getPixel32(1, 1), 0xFFABCDEFu);
  opaque.setPixel32(5, 5, 0);  // out of bounds: ignored
  EXPECT_EQ(opaque.getPixel32(5, 5), 0u);
}

}  // namespace
