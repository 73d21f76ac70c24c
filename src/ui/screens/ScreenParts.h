#pragma once
// Pieces the screens share until their own art is drawn.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pf {
class BitmapData;
class DisplayObject;
class MovieClip;
class Sprite;
}  // namespace pf

// A morning sky over green hills, with an empty progress bar when asked, so
// the window is never left black.
std::shared_ptr<pf::DisplayObject> PlaceholderClip(bool withBar = true);

// Lines of words in the game face, white over a dark shadow, centred across
// the screen from y0 down; a line's scale multiplies the 20-pixel face.
void AddWords(pf::Sprite& root, const std::vector<std::pair<std::string, double>>& lines, double y0);

// A click anywhere on the clip runs then.
void GoOnClick(pf::DisplayObject& clip, std::function<void()> then);

// The screen bitmap the run draws into (none without the shell).
pf::BitmapData* ScreenBitmap();

// Shows the mouse pointer (the run may have hidden it).
void ShowMousePointer();

// A movie's frame sound: the library sound named by the label of the frame
// the clip shows, if it carries one.
void PlayFrameSound(const pf::MovieClip& clip);
