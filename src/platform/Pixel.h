#pragma once
// Pixel arithmetic on 32-bit ARGB values. Bitmaps store premultiplied
// colour; the public pixel calls speak unpremultiplied colour.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pf::pixel {

// Sets n pixels to v: a byte fill when v's four bytes are equal, else wide
// stores.
inline void Fill(std::uint32_t* p, std::size_t n, std::uint32_t v) {
  if ((v & 0xFF) * 0x01010101u == v) {
    std::memset(p, int(v & 0xFF), n * 4);
    return;
  }
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i w = _mm_set1_epi32(int(v));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), w);
  }
#endif
  for (; i < n; i++) p[i] = v;
}

inline std::uint32_t Alpha(std::uint32_t p) { return p >> 24; }

inline std::uint32_t Premultiply(std::uint32_t argb) {
  std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto m = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (m((argb >> 16) & 0xFF) << 16) | (m((argb >> 8) & 0xFF) << 8) | m(argb & 0xFF);
}

inline std::uint32_t Unpremultiply(std::uint32_t pm) {
  std::uint32_t a = pm >> 24;
  if (a == 255) return pm;
  if (a == 0) return 0;
  auto u = [a](std::uint32_t c) {
    std::uint32_t v = (c * 255 + a / 2) / a;
    return v > 255 ? 255u : v;
  };
  return (a << 24) | (u((pm >> 16) & 0xFF) << 16) | (u((pm >> 8) & 0xFF) << 8) | u(pm & 0xFF);
}

// Source over destination, both premultiplied.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  std::uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  std::uint32_t inv = 255 - sa;
  // Two channels at a time: (x * inv + 128) * 257 >> 16 divides by 255 exactly.
  std::uint32_t rb = (dst & 0x00FF00FF) * inv + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  std::uint32_t ag = ((dst >> 8) & 0x00FF00FF) * inv + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return src + (rb | ag);
}

}  // namespace pf::pixel
