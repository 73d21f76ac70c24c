#pragma once
// Debugging aids for drawing the art: a contact sheet of a library clip's
// cached frames, and a rough still of one zone's scenery.
#include <ostream>
#include <string>

struct ClipPreview {
  // Every frame of the class as the sprite cache captures it, on a
  // checkerboard, with its number and label under it; one line per frame
  // (number, label, where its bitmap sits on the sheet and its size) goes to
  // out. False with the reason.
  static bool WriteClipSheet(const std::string& className, const std::string& file, std::ostream& out,
                             std::string* error);

  // A 640 x 480 still of zone 1 to 6: sky, sun or moon, clouds and scenery
  // standing on row 313, the zone's floor pair in perspective and a few
  // billboards on it. False with the reason.
  static bool WriteMockScene(int zone, const std::string& file, std::string* error);
};
