/*
 * Packs queued frames into the square cells of fixed-size pages and hands the finished pages to
 * the GPU. InitOnce hooks AddDobjFrame into the display objects' frame caching, so the queue fills
 * as frames are cached, and TexturePages::Create later sorts that queue and deals it out page by
 * page. Placement sets a frame's position and page index, while the texture coordinates come from
 * the page's own Create, which reads those positions back.
 */
#include "road/TexturePages.h"

#include <algorithm>
#include <string>

#include "core/BuildFlags.h"
#include "core/DisplayObj.h"
#include "core/DisplayObjFrame.h"
#include "platform/Trace.h"
#include "road/S3d.h"

namespace {

std::int32_t Width(const DisplayObjFrame* f) { return f->bitmapData ? f->bitmapData->width() : 0; }
std::int32_t Height(const DisplayObjFrame* f) { return f->bitmapData ? f->bitmapData->height() : 0; }

void PlaceAt(DisplayObjFrame* f, std::int32_t x, std::int32_t y) {
  // A rectangle that is already there keeps its width and height and only moves.
  if (!f->sourceRect) f->sourceRect = pf::Rectangle{0, 0, double(Width(f)), double(Height(f))};
  f->sourceRect->x = x;
  f->sourceRect->y = y;
}

}  // namespace

bool TexturePage::AddDOF(DisplayObjFrame* frame) {
  std::int32_t x = 0, y = 0;
  if (items.empty()) {
    // A frame larger than the page gets the whole page and is shrunk to it.
    cellSize = std::min(std::max(Width(frame), Height(frame)), std::min(width, height));
    currentCellX = currentCellY = 0;
  } else {
    // Cells fill left to right, then row by row. With cells of 600 on a 2048 page, x runs 0, 600,
    // 1200; the next cell would end at 2400, so the row wraps. Three rows fit likewise, and the
    // tenth frame gets false with none of its own fields changed.
    currentCellX++;
    x = currentCellX * cellSize;
    if (x + cellSize > width) {
      currentCellX = 0;
      x = 0;
      currentCellY++;
      if (currentCellY * cellSize + cellSize > height) return false;
    }
    y = currentCellY * cellSize;
  }
  PlaceAt(frame, x, y);
  items.push_back(frame);
  frame->assignedToTexturePage = true;
  frame->s3dTexPageIndex = index;
  return true;
}

void TexturePage::Create() {
  if (!TexturePages::uploadPages || !s3d::context) return;
  s3dTexture = s3d::context->createTexture(width, height, pf::gpu::TextureFormat::Bgra, true);
  bd = std::make_shared<pf::BitmapData>(width, height, true, 0);
  for (DisplayObjFrame* f : items) {
    if (!f->bitmapData) continue;
    double x = f->sourceRect->x, y = f->sourceRect->y;
    double w = Width(f), h = Height(f);
    double scale = 1;
    if (w > cellSize || h > cellSize) {
      // Cells take their size from the first frame, so a narrower but taller one can still
      // overflow. With cells of 100, an 80 x 200 frame gets scale 0.5 and covers 40 x 100.
      scale = double(cellSize) / std::max(w, h);
      pf::Matrix m;
      m.scale(scale, scale);
      m.translate(x, y);
      bd->draw(*f->bitmapData, &m, nullptr, pf::BlendMode::Normal, nullptr, true);
    } else {
      bd->copyPixels(*f->bitmapData, f->bitmapData->rect(), {x, y});
    }
    f->u0 = x / width;
    f->v0 = y / height;
    // The far edges use the drawn size, so a shrunk frame maps to the part of the cell it fills.
    f->u1 = (x + w * scale) / width;
    f->v1 = (y + h * scale) / height;
    f->s3dTexture = s3dTexture;
  }
  s3dTexture->uploadFromBitmapData(*bd);
  bd.reset();
}

void TexturePages::InitOnce() {
  // The hook is set even with the flag off, which is why AddDobjFrame tests the flag itself.
  DisplayObj::frameCached = AddDobjFrame;
  if (!BuildFlags::use_texturepages) return;
  pages.clear();
  dobjFrames.clear();
}

void TexturePages::AddDobjFrame(DisplayObjFrame* frame) {
  if (!BuildFlags::use_texturepages || !frame) return;
  dobjFrames.push_back(frame);
}

std::int32_t TexturePages::SortWidth(const DisplayObjFrame* a, const DisplayObjFrame* b) {
  return Width(a) > Width(b) ? -1 : Width(a) < Width(b) ? 1 : 0;
}

std::int32_t TexturePages::SortHeight(const DisplayObjFrame* a, const DisplayObjFrame* b) {
  return Height(a) > Height(b) ? -1 : Height(a) < Height(b) ? 1 : 0;
}

void TexturePages::Create() {
  if (!BuildFlags::use_texturepages) return;
  // The second sort is stable, so frames of equal width stay tallest first.
  std::stable_sort(dobjFrames.begin(), dobjFrames.end(),
                   [](const DisplayObjFrame* a, const DisplayObjFrame* b) { return SortHeight(a, b) < 0; });
  std::stable_sort(dobjFrames.begin(), dobjFrames.end(),
                   [](const DisplayObjFrame* a, const DisplayObjFrame* b) { return SortWidth(a, b) < 0; });
  // Cleared up front so that a frame queued twice is placed once: its second entry finds the flag
  // set and is passed over.
  for (DisplayObjFrame* f : dobjFrames) f->assignedToTexturePage = false;
  TexturePage page(0, txSize, txSize);
  std::int32_t next = 1;
  for (DisplayObjFrame* f : dobjFrames) {
    if (f->assignedToTexturePage) continue;
    if (!page.AddDOF(f)) {
      page.Create();
      pages.push_back(std::move(page));
      page = TexturePage(next++, txSize, txSize);
      // An empty page accepts its first frame whatever the size, so the result needs no test. That
      // frame also sets a new cell size for the page.
      page.AddDOF(f);
    }
  }
  // The loop stores a page only when the next frame does not fit, so the last one is finished
  // here.
  page.Create();
  pages.push_back(std::move(page));
  pf::Trace("num objects: " + std::to_string(dobjFrames.size()) +
            "    num pages: " + std::to_string(pages.size()));
}
