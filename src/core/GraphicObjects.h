#pragma once
// The registry of cached library clips.
struct GraphicObjects {
  static void InitOnce();
};
