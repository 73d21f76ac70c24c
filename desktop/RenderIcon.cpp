// Renders the game's SVG icon to a square PNG: render_icon SVG SIZE OUT.PNG
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>

// Loads an SVG through librsvg, draws it on a square Cairo image and writes that out as PNG. Bad
// arguments return 2, a failure to read, draw or write returns 1.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ICON.svg SIZE OUT.png\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  // atoi gives 0 for text that starts with no number, so "abc" is refused here, while "64px"
  // passes as 64.
  if (size <= 0 || size > 4096) {
    std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[2]);
    return 2;
  }
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(argv[1], &error);
  if (handle == nullptr) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error != nullptr ? error->message : "cannot read");
    return 1;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // The viewport covers the whole image, so the drawing is scaled to SIZE whatever size the SVG
  // states.
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  int rc = 0;
  if (!drawn) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error != nullptr ? error->message : "cannot draw");
    rc = 1;
  } else if (cairo_surface_write_to_png(surface, argv[3]) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "%s: cannot write\n", argv[3]);
    rc = 1;
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return rc;
}
