/*
 * Draws indexed triangles in software by interpreting short register programs for each vertex and
 * each covered pixel. Callers bind a program, buffers, textures and constants; drawTriangles then
 * passes three vertices at a time through Shade and hands the results to Raster, where each
 * covered pixel runs the fragment code and goes on to Blend. One Run loop serves both stages,
 * working on a Machine that borrows the context's constants. configureBackBuffer has to come
 * before drawing, since drawTriangles returns at once on an empty back buffer.
 */
#include "platform/SoftGpu.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pf::gpu {

namespace {

using Reg = SoftwareContext::Reg;

// The registers one program run sees.
struct Machine {
  std::array<Reg, 8> attributes{}, temps{}, varyings{};
  Reg out{};
  const Reg* constants = nullptr;
  std::size_t numConstants = 0;
  // Raster fills this in for fragment code. Shade leaves it empty, so vertex code must not contain
  // a Tex instruction: calling an empty std::function throws.
  std::function<Reg(int, double, double, bool, bool)> sample;
};

Reg Pick(const std::array<Reg, 8>& regs, int i) { return i >= 0 && i < 8 ? regs[std::size_t(i)] : Reg{}; }

// Unknown kinds and out-of-range indices read as zeros. The swizzle then picks a source component
// for each result component, so {3, 3, 3, 3} spreads the fourth one over all four; its entries
// index the register directly and must be 0 to 3.
Reg Read(const Machine& m, const ShaderOperand& o) {
  Reg r{};
  if (o.kind == "va")
    r = Pick(m.attributes, o.index);
  else if (o.kind == "v")
    r = Pick(m.varyings, o.index);
  else if (o.kind == "vt" || o.kind == "ft")
    r = Pick(m.temps, o.index);
  else if ((o.kind == "vc" || o.kind == "fc") && o.index >= 0 && std::size_t(o.index) < m.numConstants)
    r = m.constants[o.index];
  Reg s;
  for (std::size_t i = 0; i < 4; i++) s[i] = r[std::size_t(o.swizzle[i])];
  return s;
}

// Bit i of the mask lets component i through and the others keep their old value: mask 5 writes
// components 0 and 2. A destination that matches no writable register is dropped silently.
void Write(Machine& m, const ShaderOperand& o, const Reg& value) {
  Reg* dst = nullptr;
  if (o.kind == "op" || o.kind == "oc")
    dst = &m.out;
  else if ((o.kind == "vt" || o.kind == "ft") && o.index >= 0 && o.index < 8)
    dst = &m.temps[std::size_t(o.index)];
  else if (o.kind == "v" && o.index >= 0 && o.index < 8)
    dst = &m.varyings[std::size_t(o.index)];
  if (!dst) return;
  for (std::size_t i = 0; i < 4; i++)
    if (o.mask & (1u << i)) (*dst)[i] = value[i];
}

void Run(const ShaderCode& code, Machine& m) {
  for (const ShaderInstruction& ins : code.instructions) {
    Reg r{};
    // Operands are copied out before Write runs, so an instruction may name the same register as
    // source and destination.
    Reg a = Read(m, ins.src1);
    switch (ins.op) {
      case ShaderInstruction::Op::Mov: r = a; break;
      case ShaderInstruction::Op::Mul: {
        Reg b = Read(m, ins.src2);
        for (std::size_t i = 0; i < 4; i++) r[i] = a[i] * b[i];
        break;
      }
      case ShaderInstruction::Op::M44:
        // Each result component is the dot product of a with one of four consecutive constant
        // registers, starting at src2's index. A row past the end of the constants leaves its
        // component at 0.
        for (std::size_t i = 0; i < 4; i++) {
          std::size_t row = std::size_t(ins.src2.index) + i;
          if (row >= m.numConstants) continue;
          const Reg& c = m.constants[row];
          r[i] = a[0] * c[0] + a[1] * c[1] + a[2] * c[2] + a[3] * c[3];
        }
        break;
      case ShaderInstruction::Op::Tex: r = m.sample(ins.src2.index, a[0], a[1], ins.wrap, ins.linear); break;
    }
    Write(m, ins.dest, r);
  }
}

double Factor(BlendFactor f, double srcAlpha) {
  switch (f) {
    case BlendFactor::Zero: return 0;
    case BlendFactor::One: return 1;
    case BlendFactor::SourceAlpha: return srcAlpha;
    case BlendFactor::OneMinusSourceAlpha: return 1 - srcAlpha;
  }
  return 0;
}

// The comparisons are arranged so that NaN, which fails v > 0, comes out as 0.
double Clamp01(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

}  // namespace

void SoftwareContext::configureBackBuffer(int width, int height, int, bool) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Four doubles per pixel, row by row from the top. Reconfiguring discards the earlier picture
  // and leaves it all zeros.
  back_.assign(std::size_t(width_) * height_ * 4, 0.0);
}

std::shared_ptr<Texture> SoftwareContext::createTexture(int width, int height, TextureFormat, bool) {
  return std::make_shared<Texture>(std::max(0, width), std::max(0, height));
}

std::shared_ptr<VertexBuffer> SoftwareContext::createVertexBuffer(int numVertices, int data32PerVertex) {
  return std::make_shared<VertexBuffer>(std::max(0, numVertices), std::max(0, data32PerVertex));
}

std::shared_ptr<IndexBuffer> SoftwareContext::createIndexBuffer(int numIndices) {
  return std::make_shared<IndexBuffer>(std::max(0, numIndices));
}

std::shared_ptr<Program> SoftwareContext::createProgram() { return std::make_shared<Program>(); }

void SoftwareContext::setProgramConstantsFromMatrix(ShaderStage stage, int first, const Matrix4& matrix,
                                                    bool transposed) {
  Reg* regs = stage == ShaderStage::Vertex ? vc_.data() : fc_.data();
  int count = stage == ShaderStage::Vertex ? int(vc_.size()) : int(fc_.size());
  // Each of the four registers holds the terms of one M44 dot product. Rows that fall outside the
  // stage's register file are skipped one by one, so a matrix that overlaps the end is stored in
  // part.
  for (int i = 0; i < 4; i++) {
    if (first + i < 0 || first + i >= count) continue;
    for (int j = 0; j < 4; j++)
      regs[first + i][std::size_t(j)] = transposed ? matrix.at(i, j) : matrix.at(j, i);
  }
}

void SoftwareContext::setTextureAt(int sampler, std::shared_ptr<Texture> texture) {
  if (sampler >= 0 && sampler < int(samplers_.size())) samplers_[std::size_t(sampler)] = std::move(texture);
}

void SoftwareContext::setVertexBufferAt(int index, std::shared_ptr<VertexBuffer> buffer, int offset,
                                        VertexFormat format) {
  if (index < 0 || index >= int(attributes_.size())) return;
  // The format's numeric value serves as the count of floats to read per vertex, so Shade relies
  // on it being no more than 4.
  attributes_[std::size_t(index)] = {std::move(buffer), offset, int(format)};
}

void SoftwareContext::clear(double red, double green, double blue, double alpha) {
  for (std::size_t i = 0; i < back_.size(); i += 4) {
    back_[i] = red;
    back_[i + 1] = green;
    back_[i + 2] = blue;
    back_[i + 3] = alpha;
  }
}

bool SoftwareContext::Shade(int vertexIndex, Shaded& out) const {
  Machine m;
  for (std::size_t a = 0; a < attributes_.size(); a++) {
    const Attribute& attr = attributes_[a];
    if (!attr.buffer) continue;
    // One vertex lacking data in a bound buffer fails the whole call, and drawTriangles then
    // leaves out that triangle.
    if (vertexIndex >= attr.buffer->numVertices() ||
        attr.offset + attr.count > attr.buffer->data32PerVertex())
      return false;
    const float* v = attr.buffer->vertex(vertexIndex) + attr.offset;
    // Components the buffer does not supply keep these defaults, so a three-float position gets a
    // fourth component of 1.
    Reg r{0, 0, 0, 1};
    for (int k = 0; k < attr.count; k++) r[std::size_t(k)] = v[k];
    m.attributes[a] = r;
  }
  m.constants = vc_.data();
  m.numConstants = vc_.size();
  Run(program_->vertexCode(), m);
  // A w of 0 divides by 1 instead, which keeps the position finite.
  double w = m.out[3] == 0 ? 1 : m.out[3];
  // Maps -1..1 to pixels and turns y over, as rows count downward. On a 200 by 100 buffer, (0.5,
  // 0.5) with w = 1 lands at x = 150, y = 25.
  out.x = (m.out[0] / w + 1) * 0.5 * width_;
  out.y = (1 - m.out[1] / w) * 0.5 * height_;
  out.varyings = m.varyings;
  return std::isfinite(out.x) && std::isfinite(out.y);
}

void SoftwareContext::drawTriangles(const IndexBuffer& indices, int firstIndex, int numTriangles) {
  if (disposed_ || !program_ || !program_->ready() || back_.empty()) return;
  // Counts whole triangles left after firstIndex: 20 indices from index 6 leave 14, which makes 4.
  // A negative numTriangles means all of them.
  int available = (indices.numIndices() - std::max(0, firstIndex)) / 3;
  int count = numTriangles < 0 ? available : std::min(numTriangles, available);
  drawCalls_++;
  for (int t = 0; t < count; t++) {
    Shaded v[3];
    bool ok = true;
    for (int k = 0; k < 3 && ok; k++) ok = Shade(int(indices.at(firstIndex + t * 3 + k)), v[k]);
    if (ok) Raster(v[0], v[1], v[2]);
  }
}

void SoftwareContext::Raster(const Shaded& a0, const Shaded& b0, const Shaded& c0) {
  const Shaded* a = &a0;
  const Shaded* b = &b0;
  const Shaded* c = &c0;
  // Twice the signed area. The corners (0,0), (4,0), (0,4) give 16, and the three edge values at
  // any point add up to this same number.
  double area = (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
  if (area == 0) return;
  // Positive area turns clockwise on the screen (y grows downward).
  if ((culling_ == Culling::Front && area > 0) || (culling_ == Culling::Back && area < 0)) return;
  // Swapping two corners makes the winding positive, so that inside means a positive value on all
  // three edges. It has to follow the culling test, which needs the original sign.
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  struct Edge {
    double ax, ay, dx, dy;
    bool topLeft;
    double at(double px, double py) const { return dx * (py - ay) - dy * (px - ax); }
  };
  auto edge = [](const Shaded* p, const Shaded* q) {
    double dx = q->x - p->x, dy = q->y - p->y;
    // With clockwise winding and y downward, an edge going up is a left edge and a level one going
    // right is a top edge.
    return Edge{p->x, p->y, dx, dy, dy < 0 || (dy == 0 && dx > 0)};
  };
  // Edge k lies opposite corner k, so its value is 0 on that edge and equals area at the corner.
  // That makes w[k] / area the weight of corner k.
  const Edge e[3] = {edge(b, c), edge(c, a), edge(a, b)};
  const Shaded* corner[3] = {a, b, c};

  int x0 = std::max(0, int(std::floor(std::min({a->x, b->x, c->x}))));
  int x1 = std::min(width_ - 1, int(std::ceil(std::max({a->x, b->x, c->x}))));
  int y0 = std::max(0, int(std::floor(std::min({a->y, b->y, c->y}))));
  int y1 = std::min(height_ - 1, int(std::ceil(std::max({a->y, b->y, c->y}))));

  Machine m;
  m.constants = fc_.data();
  m.numConstants = fc_.size();
  m.sample = [this](int s, double u, double v, bool wrap, bool linear) {
    return Sample(s, u, v, wrap, linear);
  };
  for (int py = y0; py <= y1; py++)
    for (int px = x0; px <= x1; px++) {
      double cx = px + 0.5, cy = py + 0.5;
      double w[3];
      bool inside = true;
      for (int k = 0; k < 3 && inside; k++) {
        w[k] = e[k].at(cx, cy);
        // A centre exactly on an edge counts for top and left edges alone. Two triangles sharing
        // that edge therefore fill the pixel once, which matters when blending.
        inside = w[k] > 0 || (w[k] == 0 && e[k].topLeft);
      }
      if (!inside) continue;
      for (std::size_t r = 0; r < 8; r++)
        for (std::size_t i = 0; i < 4; i++) {
          double s = 0;
          for (int k = 0; k < 3; k++) s += w[k] / area * corner[k]->varyings[r][i];
          m.varyings[r][i] = s;
        }
      // The Machine is reused across pixels, so temporaries and output are reset to keep one
      // pixel's values out of the next.
      m.temps = {};
      m.out = {};
      Run(program_->fragmentCode(), m);
      Blend(px, py, m.out);
    }
}

SoftwareContext::Reg SoftwareContext::Sample(int sampler, double u, double v, bool wrap, bool linear) const {
  if (sampler < 0 || sampler >= int(samplers_.size()) || !samplers_[std::size_t(sampler)]) return {};
  const Texture& t = *samplers_[std::size_t(sampler)];
  int w = t.width(), h = t.height();
  if (w == 0 || h == 0 || !std::isfinite(u) || !std::isfinite(v)) return {};
  auto fetch = [&](long x, long y) {
    if (wrap) {
      // C++ remainders keep the sign of x, hence the extra + w: for x = -1 and w = 4, -1 + 4 gives
      // texel 3.
      x = ((x % w) + w) % w;
      y = ((y % h) + h) % h;
    } else {
      x = std::clamp(x, 0L, long(w - 1));
      y = std::clamp(y, 0L, long(h - 1));
    }
    const float* p = t.texel(int(x), int(y));
    return Reg{p[0], p[1], p[2], p[3]};
  };
  double tx = u * w, ty = v * h;
  if (!linear) return fetch(long(std::floor(tx)), long(std::floor(ty)));
  // Texel centres sit at half positions. With u = 0.5 and w = 4, tx goes from 2 to 1.5, so texels
  // 1 and 2 are mixed in equal parts.
  tx -= 0.5;
  ty -= 0.5;
  long ix = long(std::floor(tx)), iy = long(std::floor(ty));
  double fx = tx - double(ix), fy = ty - double(iy);
  Reg p00 = fetch(ix, iy), p10 = fetch(ix + 1, iy), p01 = fetch(ix, iy + 1), p11 = fetch(ix + 1, iy + 1);
  Reg r;
  for (std::size_t i = 0; i < 4; i++)
    r[i] = (p00[i] * (1 - fx) + p10[i] * fx) * (1 - fy) + (p01[i] * (1 - fx) + p11[i] * fx) * fy;
  return r;
}

void SoftwareContext::Blend(int px, int py, Reg colour) {
  for (double& c : colour) c = Clamp01(c);
  double* d = &back_[(std::size_t(py) * width_ + px) * 4];
  // Both factors use the clamped source alpha and apply to all four channels. With SourceAlpha and
  // OneMinusSourceAlpha, a red of 1 at alpha 0.25 over 0.4 gives 0.25 + 0.3 = 0.55.
  double fs = Factor(srcFactor_, colour[3]), fd = Factor(dstFactor_, colour[3]);
  for (std::size_t i = 0; i < 4; i++) d[i] = Clamp01(colour[i] * fs + d[i] * fd);
}

void SoftwareContext::present() {
  if (disposed_) return;
  // After dispose the last picture stays as it was. Otherwise a new bitmap replaces the old one,
  // so a pointer taken from presented() ends with the next call.
  presents_++;
  // The screen shows the back buffer's colour; its alpha plays no part.
  presented_ = std::make_unique<BitmapData>(width_, height_, false, 0xFF000000);
  auto byte = [](double v) { return std::uint32_t(std::lround(Clamp01(v) * 255)); };
  for (int y = 0; y < height_; y++)
    for (int x = 0; x < width_; x++) {
      const double* d = &back_[(std::size_t(y) * width_ + x) * 4];
      presented_->setPixel32(x, y, byte(d[3]) << 24 | byte(d[0]) << 16 | byte(d[1]) << 8 | byte(d[2]));
    }
}

}  // namespace pf::gpu
