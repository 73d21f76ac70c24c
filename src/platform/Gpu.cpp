/*
 * Implements the parts of the interface that need no context: matrix products, size-checked copies
 * into textures and buffers held in memory, a small shader assembler and the lists of layers kept
 * per stage. Assemble cuts the source into lines, ParseLine checks the operation, operand count
 * and destination, and ParseOperand reads each register; the first error stops the assembly. The
 * resulting code goes to Program::upload, which accepts only a vertex and fragment pair.
 */
#include "platform/Gpu.h"

#include <cctype>
#include <map>

#include "platform/Bitmap.h"

namespace pf::gpu {

// The product is built in r, as its entries read whole columns of this matrix and other may be
// this same matrix. Moving by 5 in x and then scaling by 2 leaves 2 * 5 = 10 in at(0, 3).
void Matrix4::append(const Matrix4& other) {
  Matrix4 r;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      double s = 0;
      for (int k = 0; k < 4; k++) s += other.at(i, k) * at(k, j);
      r.at(i, j) = s;
    }
  *this = r;
}

// The offsets sit in the last column, so transform multiplies them by the vector's fourth
// component: 1 moves a point, 0 leaves a direction alone.
void Matrix4::appendTranslation(double x, double y, double z) {
  Matrix4 t;
  t.at(0, 3) = x;
  t.at(1, 3) = y;
  t.at(2, 3) = z;
  append(t);
}

void Matrix4::appendScale(double x, double y, double z) {
  Matrix4 s;
  s.at(0, 0) = x;
  s.at(1, 1) = y;
  s.at(2, 2) = z;
  append(s);
}

std::array<double, 4> Matrix4::transform(const std::array<double, 4>& v) const {
  std::array<double, 4> r{};
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++) r[std::size_t(i)] += at(i, k) * v[std::size_t(k)];
  return r;
}

bool Texture::uploadFromBitmapData(const BitmapData& bmp) {
  if (bmp.width() != width_ || bmp.height() != height_) return false;
  for (int y = 0; y < height_; y++)
    for (int x = 0; x < width_; x++) {
      std::uint32_t c = bmp.getPixel32(x, y);
      float* t = &texels_[(std::size_t(y) * width_ + x) * 4];
      t[0] = float((c >> 16) & 0xFF) / 255.f;
      t[1] = float((c >> 8) & 0xFF) / 255.f;
      t[2] = float(c & 0xFF) / 255.f;
      t[3] = float(c >> 24) / 255.f;
    }
  return true;
}

bool VertexBuffer::uploadFromVector(const double* values, int startVertex, int count) {
  if (startVertex < 0 || count < 0 || startVertex + count > numVertices_) return false;
  // count is in vertices but values holds single numbers: with 5 per vertex, startVertex 2 and
  // count 3 copy 15 values into data_[10] to data_[24].
  std::size_t n = std::size_t(count) * perVertex_;
  for (std::size_t i = 0; i < n; i++) data_[std::size_t(startVertex) * perVertex_ + i] = float(values[i]);
  return true;
}

bool IndexBuffer::uploadFromVector(const std::uint32_t* values, int start, int count) {
  if (start < 0 || count < 0 || start + count > numIndices()) return false;
  for (int i = 0; i < count; i++) data_[std::size_t(start + i)] = values[i];
  return true;
}

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace((unsigned char)s.front())) s.remove_prefix(1);
  while (!s.empty() && std::isspace((unsigned char)s.back())) s.remove_suffix(1);
  return s;
}

int Component(char c) {
  switch (c) {
    case 'x':
    case 'r': return 0;
    case 'y':
    case 'g': return 1;
    case 'z':
    case 'b': return 2;
    case 'w':
    case 'a': return 3;
    default: return -1;
  }
}

// "vt0.xyz", "op", "fs0".
bool ParseOperand(std::string_view text, bool dest, ShaderOperand& out) {
  text = Trim(text);
  std::size_t dot = text.find('.');
  std::string_view reg = text.substr(0, dot);
  std::size_t digits = reg.find_first_of("0123456789");
  out.kind = std::string(reg.substr(0, digits));
  if (out.kind.empty()) return false;
  out.index = 0;
  if (digits != std::string_view::npos) {
    for (char c : reg.substr(digits)) {
      if (!std::isdigit((unsigned char)c)) return false;
      out.index = out.index * 10 + (c - '0');
    }
  }
  if (dot == std::string_view::npos) return true;
  std::string_view comps = text.substr(dot + 1);
  if (comps.empty() || comps.size() > 4) return false;
  if (dest) {
    out.mask = 0;
    for (char c : comps) {
      int k = Component(c);
      if (k < 0) return false;
      // One bit per component, so order and repeats do not matter: xyz gives 1 + 2 + 4 = 7.
      // Without a dot the default mask writes all four.
      out.mask |= 1u << k;
    }
  } else {
    for (std::size_t i = 0; i < 4; i++) {
      // A short swizzle repeats its last component: xy becomes 0, 1, 1, 1 and w becomes 3, 3, 3,
      // 3.
      int k = Component(comps[std::min(i, comps.size() - 1)]);
      if (k < 0) return false;
      out.swizzle[i] = k;
    }
  }
  return true;
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool ParseLine(ShaderStage stage, std::string_view line, ShaderInstruction& ins, std::string* error) {
  std::string flags;
  // The flags are cut off before the operands are split, because they hold commas too and would
  // otherwise count as operands.
  if (std::size_t lt = line.find('<'); lt != std::string_view::npos) {
    std::size_t gt = line.find('>', lt);
    if (gt == std::string_view::npos) return Fail(error, "unclosed sampler flags");
    flags = std::string(line.substr(lt + 1, gt - lt - 1));
    line = line.substr(0, lt);
  }
  line = Trim(line);
  std::size_t sp = line.find_first_of(" \t");
  std::string_view op = line.substr(0, sp);
  std::vector<std::string_view> args;
  if (sp != std::string_view::npos) {
    std::string_view rest = line.substr(sp);
    while (true) {
      std::size_t comma = rest.find(',');
      args.push_back(Trim(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
  }
  std::size_t want;
  if (op == "mov") {
    ins.op = ShaderInstruction::Op::Mov;
    want = 2;
  } else if (op == "mul") {
    ins.op = ShaderInstruction::Op::Mul;
    want = 3;
  } else if (op == "m44") {
    ins.op = ShaderInstruction::Op::M44;
    want = 3;
  } else if (op == "tex" && stage == ShaderStage::Fragment) {
    ins.op = ShaderInstruction::Op::Tex;
    want = 3;
  } else {
    return Fail(error, "unknown instruction: " + std::string(op));
  }
  if (args.size() != want) return Fail(error, "wrong operand count: " + std::string(line));
  if (!ParseOperand(args[0], true, ins.dest) || !ParseOperand(args[1], false, ins.src1) ||
      (want == 3 && !ParseOperand(args[2], false, ins.src2)))
    return Fail(error, "bad operand: " + std::string(line));
  if (ins.op == ShaderInstruction::Op::Tex) {
    if (ins.src2.kind != "fs") return Fail(error, "tex samples a sampler: " + std::string(line));
    // The flags are searched as plain text; without these words the sampler clamps and takes the
    // nearest texel, and other flags are ignored.
    ins.wrap = flags.find("wrap") != std::string::npos;
    ins.linear = flags.find("linear") != std::string::npos;
  }
  // Both stages may write their output or a temporary; only the vertex stage may write a varying.
  const char* out = stage == ShaderStage::Vertex ? "op" : "oc";
  const char* temp = stage == ShaderStage::Vertex ? "vt" : "ft";
  if (ins.dest.kind != out && ins.dest.kind != temp &&
      !(stage == ShaderStage::Vertex && ins.dest.kind == "v"))
    return Fail(error, "bad destination: " + std::string(line));
  return true;
}

}  // namespace

std::optional<ShaderCode> Assemble(ShaderStage stage, std::string_view source, std::string* error) {
  ShaderCode code;
  code.stage = stage;
  while (!source.empty()) {
    std::size_t nl = source.find('\n');
    std::string_view line = Trim(source.substr(0, nl));
    source = nl == std::string_view::npos ? std::string_view() : source.substr(nl + 1);
    if (line.empty()) continue;
    ShaderInstruction ins;
    if (!ParseLine(stage, line, ins, error)) return std::nullopt;
    code.instructions.push_back(ins);
  }
  return code;
}

bool Program::upload(const ShaderCode& vertex, const ShaderCode& fragment) {
  // Cleared first, so a refused upload also ends the use of a pair accepted earlier.
  ready_ = false;
  if (vertex.stage != ShaderStage::Vertex || fragment.stage != ShaderStage::Fragment) return false;
  vertex_ = vertex;
  fragment_ = fragment;
  ready_ = true;
  return true;
}

// The callback runs before this returns. Without a factory, or when it yields null, context
// becomes null and the callback is not called.
void Layer::requestContext(const std::function<void(std::shared_ptr<Context>)>& onReady) {
  context = factory_ ? factory_() : nullptr;
  if (context && onReady) onReady(context);
}

namespace {
std::map<const Stage*, std::vector<std::shared_ptr<Layer>>>& AllLayers() {
  static std::map<const Stage*, std::vector<std::shared_ptr<Layer>>> layers;
  return layers;
}
}  // namespace

// Asking for a stage not seen before adds an empty list. The reference stays valid while other
// stages are added, until ClearLayers erases this one.
std::vector<std::shared_ptr<Layer>>& Layers(const Stage& stage) { return AllLayers()[&stage]; }

// The key is only an address, so a list left behind would show up under a later stage placed at
// the same address.
void ClearLayers(const Stage& stage) { AllLayers().erase(&stage); }

}  // namespace pf::gpu
