#pragma once
// A small GPU 2D drawing interface: textures, vertex and index buffers, one
// program slot (a vertex and a fragment program in a tiny shader assembly)
// and indexed textured triangles into a back buffer. A stage hands out
// contexts through its GPU layers; this build offers a software context
// that rasterises into memory (SoftGpu.h).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class BitmapData;
class Stage;
}  // namespace pf

namespace pf::gpu {

// Rows of a 4 x 4 matrix that maps column vectors: p' = M p.
struct Matrix4 {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  double at(int row, int col) const { return m[std::size_t(row * 4 + col)]; }
  double& at(int row, int col) { return m[std::size_t(row * 4 + col)]; }
  // This matrix followed by other (other * this).
  void append(const Matrix4& other);
  void appendTranslation(double x, double y, double z);
  void appendScale(double x, double y, double z);
  std::array<double, 4> transform(const std::array<double, 4>& v) const;
};

enum class TextureFormat { Bgra };
enum class VertexFormat { Float1 = 1, Float2, Float3, Float4 };
enum class BlendFactor { Zero, One, SourceAlpha, OneMinusSourceAlpha };
enum class ShaderStage { Vertex, Fragment };
enum class Culling { None, Front, Back };

// A texture: straight (not premultiplied) RGBA, 0..1 per channel.
class Texture {
 public:
  Texture(int width, int height)
      : width_(width), height_(height), texels_(std::size_t(width) * height * 4, 0.f) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // The bitmap must have the texture's size; a bitmap of another size is
  // refused (false).
  bool uploadFromBitmapData(const BitmapData& bmp);
  const float* texel(int x, int y) const { return &texels_[(std::size_t(y) * width_ + x) * 4]; }

 private:
  int width_, height_;
  std::vector<float> texels_;
};

class VertexBuffer {
 public:
  VertexBuffer(int numVertices, int data32PerVertex)
      : numVertices_(numVertices),
        perVertex_(data32PerVertex),
        data_(std::size_t(numVertices) * data32PerVertex) {}
  int numVertices() const { return numVertices_; }
  int data32PerVertex() const { return perVertex_; }
  // Vertices startVertex .. startVertex + count - 1; false (nothing
  // written) when they do not fit.
  bool uploadFromVector(const double* values, int startVertex, int count);
  const float* vertex(int i) const { return &data_[std::size_t(i) * perVertex_]; }

 private:
  int numVertices_, perVertex_;
  std::vector<float> data_;
};

class IndexBuffer {
 public:
  explicit IndexBuffer(int numIndices) : data_(std::size_t(numIndices)) {}
  int numIndices() const { return int(data_.size()); }
  bool uploadFromVector(const std::uint32_t* values, int start, int count);
  std::uint32_t at(int i) const { return data_[std::size_t(i)]; }

 private:
  std::vector<std::uint32_t> data_;
};

// One assembled instruction. Register kinds: "va" vertex attribute, "vc"
// vertex constant, "vt"/"ft" temporary, "v" varying, "fs" sampler, "fc"
// fragment constant, "op" vertex output, "oc" colour output.
struct ShaderOperand {
  std::string kind;
  int index = 0;
  std::array<int, 4> swizzle{0, 1, 2, 3};  // source components
  unsigned mask = 0xF;                     // destination components written
};
struct ShaderInstruction {
  enum class Op { Mov, Mul, M44, Tex } op = Op::Mov;
  ShaderOperand dest, src1, src2;
  bool wrap = false, linear = false;  // sampler flags of tex
};
struct ShaderCode {
  ShaderStage stage = ShaderStage::Vertex;
  std::vector<ShaderInstruction> instructions;
};

// Assembles one program, an instruction per line: "op dest, src1[, src2]",
// with ".xyzw" masks and swizzles and, for tex, "<2d,wrap|clamp,
// linear|nearest,nomip>". Knows mov, mul, m44 and tex. nullopt, with the
// reason in error, for anything else.
std::optional<ShaderCode> Assemble(ShaderStage stage, std::string_view source, std::string* error = nullptr);

class Program {
 public:
  // False (the program left empty) unless vertex and fragment code are of
  // their stages.
  bool upload(const ShaderCode& vertex, const ShaderCode& fragment);
  bool ready() const { return ready_; }
  const ShaderCode& vertexCode() const { return vertex_; }
  const ShaderCode& fragmentCode() const { return fragment_; }

 private:
  ShaderCode vertex_, fragment_;
  bool ready_ = false;
};

class Context {
 public:
  virtual ~Context() = default;

  // The driver's name; "Disposed" once the context is lost.
  virtual std::string driverInfo() const = 0;
  virtual void dispose() = 0;
  bool enableErrorChecking = false;

  virtual void configureBackBuffer(int width, int height, int antiAlias, bool depthAndStencil) = 0;
  virtual std::shared_ptr<Texture> createTexture(int width, int height, TextureFormat format,
                                                 bool optimizeForRenderToTexture) = 0;
  virtual std::shared_ptr<VertexBuffer> createVertexBuffer(int numVertices, int data32PerVertex) = 0;
  virtual std::shared_ptr<IndexBuffer> createIndexBuffer(int numIndices) = 0;
  virtual std::shared_ptr<Program> createProgram() = 0;

  virtual void setProgram(std::shared_ptr<Program> program) = 0;
  virtual void setBlendFactors(BlendFactor source, BlendFactor destination) = 0;
  // Four constant registers from first on: the matrix's rows when
  // transposed, else its columns.
  virtual void setProgramConstantsFromMatrix(ShaderStage stage, int first, const Matrix4& matrix,
                                             bool transposed) = 0;
  virtual void setTextureAt(int sampler, std::shared_ptr<Texture> texture) = 0;
  // Attribute index reads `format` values from offset (in values) of each
  // vertex; a null buffer unbinds it.
  virtual void setVertexBufferAt(int index, std::shared_ptr<VertexBuffer> buffer, int offset,
                                 VertexFormat format) = 0;
  virtual void setCulling(Culling culling) = 0;
  virtual void clear(double red, double green, double blue, double alpha) = 0;
  // Triangles of three indices each from firstIndex; numTriangles -1 for
  // all that follow.
  virtual void drawTriangles(const IndexBuffer& indices, int firstIndex = 0, int numTriangles = -1) = 0;
  virtual void present() = 0;
};

// A stage's GPU layer: placed on the screen, shown or hidden, and asked for
// a context, which it hands to the callback when it is ready.
class Layer {
 public:
  using ContextFactory = std::function<std::shared_ptr<Context>()>;
  explicit Layer(ContextFactory factory) : factory_(std::move(factory)) {}

  double x = 0, y = 0;
  bool visible = true;
  std::shared_ptr<Context> context;

  // Renderer choice is automatic; the callback runs once the context is
  // made (here at once).
  void requestContext(const std::function<void(std::shared_ptr<Context>)>& onReady);

 private:
  ContextFactory factory_;
};

// The GPU layers of a stage, first to last (none unless installed: the
// machine offers no GPU of its own).
std::vector<std::shared_ptr<Layer>>& Layers(const Stage& stage);
void ClearLayers(const Stage& stage);

}  // namespace pf::gpu
