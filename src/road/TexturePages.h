#pragma once
// GPU texture pages (switched off in play).
class DisplayObjFrame;

struct TexturePages {
  static void InitOnce();
  static void Create();
  // Queues a cached frame for packing onto a page; ignored in this build.
  static void AddDobjFrame(DisplayObjFrame* frame);
};
