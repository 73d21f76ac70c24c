/*
 * Converts bitmaps to and from PNG through libpng, to a file or from a file or memory. Both
 * readers prepare a Reader with a source and hand it to Decode, which does the rest. A libpng
 * error jumps back to the setjmp in Write or Decode, so objects with destructors are built before
 * it or after the last libpng call that can fail.
 */
#include "platform/Png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Files.h"
#include "platform/Pixel.h"

namespace pf::png {
namespace {
struct File {
  std::FILE* f;
  ~File() {
    if (f) std::fclose(f);
  }
};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

bool Write(const BitmapData& bmp, const std::string& path, std::string* error) {
  File file{files::OpenForWriting(path)};
  if (!file.f) {
    SetError(error, "cannot open " + path + " for writing: " + std::strerror(errno));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    SetError(error, "out of memory");
    return false;
  }
  // Built before setjmp: a jump back past its construction would skip its destructor.
  std::vector<unsigned char> rowBuf(std::size_t(bmp.width()) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    SetError(error, "cannot write " + path);
    return false;
  }
  png_init_io(png, file.f);
  png_set_IHDR(png, info, bmp.width(), bmp.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < bmp.height(); y++) {
    const std::uint32_t* src = bmp.row(y);
    for (int x = 0; x < bmp.width(); x++) {
      // PNG stores colour not multiplied by alpha. A stored 0x80400000 has alpha 128 and red 64,
      // so red becomes (64 * 255 + 64) / 128 = 128.
      std::uint32_t c = pixel::Unpremultiply(src[x]);
      rowBuf[x * 4 + 0] = (c >> 16) & 0xFF;
      rowBuf[x * 4 + 1] = (c >> 8) & 0xFF;
      rowBuf[x * 4 + 2] = c & 0xFF;
      rowBuf[x * 4 + 3] = c >> 24;
    }
    png_write_row(png, rowBuf.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail to reach the disk only now; File's destructor ignores what fclose
  // returns, so the failure must be caught here.
  if (std::fflush(file.f) != 0) {
    SetError(error, "cannot write " + path);
    return false;
  }
  return true;
}

namespace {
// A read struct and its info, freed on every way out.
struct Reader {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Decodes the image whose source is set on the reader into 32-bit pixels;
// null, with `failure` as the error, when libpng gives up on it.
std::shared_ptr<BitmapData> Decode(Reader& r, const std::string& failure, std::string* error) {
  std::vector<unsigned char> all;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(r.png))) {
    SetError(error, failure);
    return nullptr;
  }
  png_read_info(r.png, r.info);
  // These settings bring every colour type to 8-bit RGBA, with alpha 255 where the image has none,
  // so that a row fills exactly the w * 4 bytes set aside below. They must precede
  // png_read_update_info, which applies them to the row layout.
  png_set_expand(r.png);
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  int w = int(png_get_image_width(r.png, r.info)), h = int(png_get_image_height(r.png, r.info));
  all.resize(std::size_t(w) * 4 * h);
  rows.resize(h);
  // The whole image is addressable at once because an interlaced one is filled in over several
  // passes.
  for (int y = 0; y < h; y++) rows[y] = all.data() + std::size_t(y) * w * 4;
  png_read_image(r.png, rows.data());
  png_read_end(r.png, nullptr);
  auto out = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const unsigned char* p = rows[y] + x * 4;
      out->setPixel32(x, y, (std::uint32_t(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2]);
    }
  return out;
}

struct Memory {
  const unsigned char* data;
  std::size_t size, at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* m = static_cast<Memory*>(png_get_io_ptr(png));
  // The position never passes size, so the subtraction cannot wrap as a sum with a huge n could.
  // png_error does not return: it jumps to Decode's setjmp.
  if (n > m->size - m->at) png_error(png, "short data");
  std::memcpy(out, m->data + m->at, n);
  m->at += n;
}
}  // namespace

std::shared_ptr<BitmapData> Read(const std::string& path, std::string* error) {
  File file{std::fopen(path.c_str(), "rb")};
  if (!file.f) {
    SetError(error, "cannot open " + path);
    return nullptr;
  }
  Reader r;
  if (!r.png || !r.info) {
    SetError(error, "out of memory");
    return nullptr;
  }
  png_init_io(r.png, file.f);
  return Decode(r, "not a readable PNG: " + path, error);
}

std::shared_ptr<BitmapData> ReadMemory(std::string_view bytes, int maxWidth, int maxHeight,
                                       std::string* error) {
  // The length is tested first because the comparison reads eight bytes.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    SetError(error, "not a PNG");
    return nullptr;
  }
  Reader r;
  if (!r.png || !r.info) {
    SetError(error, "out of memory");
    return nullptr;
  }
  Memory source{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
  png_set_read_fn(r.png, &source, ReadFromMemory);
  // Set before Decode reads the header, so an image over either limit fails there, before its
  // pixels are allocated.
  png_set_user_limits(r.png, png_uint_32(maxWidth), png_uint_32(maxHeight));
  return Decode(r, "not a readable PNG", error);
}

}  // namespace pf::png
