#pragma once
// Texture pages for the GPU path (switched off in play): queued cached
// frames are packed into square cells of 2048 x 2048 pages, each frame
// learning its page, its cell and the texture coordinates of its art, and
// each page is uploaded once as one GPU texture.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Gpu.h"

class DisplayObjFrame;

class TexturePage {
 public:
  TexturePage(std::int32_t index, std::int32_t width, std::int32_t height)
      : width(width), height(height), index(index) {}

  std::vector<DisplayObjFrame*> items;  // in placing order
  std::int32_t width, height;
  std::int32_t index;
  std::int32_t cellSize = 0;  // the side of every cell: the first frame's larger side
  std::int32_t currentCellX = 0, currentCellY = 0;
  std::shared_ptr<pf::BitmapData> bd;  // the page image while it is uploaded
  std::shared_ptr<pf::gpu::Texture> s3dTexture;

  // Places the frame in the next cell; false when the page is full.
  bool AddDOF(DisplayObjFrame* frame);
  // Draws the items into one image (shrinking those larger than a cell),
  // gives them their texture coordinates and uploads it as the page's
  // texture. Returns at once unless page uploads are on and the batcher
  // has a GPU context.
  void Create();
};

struct TexturePages {
  static constexpr std::int32_t txSize = 2048;

  static inline std::vector<TexturePage> pages;
  static inline std::vector<DisplayObjFrame*> dobjFrames;  // the queue
  // Page uploads: off in every build (tests turn them on).
  static inline bool uploadPages = false;

  // These three do nothing unless BuildFlags::use_texturepages is on.
  static void InitOnce();
  // Queues a cached frame for packing onto a page.
  static void AddDobjFrame(DisplayObjFrame* frame);
  // Packs the queue, widest first, into pages and uploads each.
  static void Create();

  // -1 when a's bitmap is wider (taller) than b's, 1 when narrower
  // (shorter), 0 when equal.
  static std::int32_t SortWidth(const DisplayObjFrame* a, const DisplayObjFrame* b);
  static std::int32_t SortHeight(const DisplayObjFrame* a, const DisplayObjFrame* b);
};
