/*
 * Turns queued shapes into GPU draw calls through state shared by the whole program. InitOnce asks
 * the stage's first GPU layer for a context, and OnContext then builds the shader program and
 * sizes the sprite pool and batch arrays. In a frame, StartRender rewinds the pool, the Render
 * calls fill slots taken from NextSpr, and EndRender has DrawQueue turn the slots into vertices
 * and indices, which Flush uploads and draws. StartRender must come before the frame's Render
 * calls, and arrays passed to RenderTriangleList must live until EndRender.
 */
#include "road/S3d.h"

#include "core/BuildFlags.h"
#include "core/Defs.h"
#include "platform/Display.h"

// va0, va1 and va2 are the position, texture and tint attributes that Flush binds at 0, 1 and 2;
// vc0 is where StartRender uploads the camera matrix.
const char* const s3d::vertexShaderSource =
    "m44 op, va0, vc0\n"
    "mov v0, va1\n"
    "mov v1, va2\n";
// The tint multiplies colour alone, so alpha comes straight from the texture. The wrap mode makes
// coordinates beyond 1 repeat the image, which MakeIndieTriangleList relies on.
const char* const s3d::fragmentShaderSource =
    "tex ft0, v0, fs0 <2d,wrap,linear,nomip>\n"
    "mul ft0.xyz, ft0.xyz, v1.xyz\n"
    "mov oc, ft0\n";

void s3dSpr::InitLine(s3dTexture tex, double ax, double ay, double bx, double by, double tu0, double tv0,
                      double tu1, double tv1) {
  type = TYPE_LINE;
  texture = std::move(tex);
  x0 = ax;
  y0 = ay;
  x1 = bx;
  y1 = by;
  u0 = tu0;
  v0 = tv0;
  u1 = tu1;
  v1 = tv1;
}

void s3dSpr::InitRectangle(s3dTexture tex, double ax, double ay, double bx, double by, double r, double tu0,
                           double tv0, double tu1, double tv1) {
  InitLine(std::move(tex), ax, ay, bx, by, tu0, tv0, tu1, tv1);
  // Set after InitLine, which has just marked the entry as a line.
  type = TYPE_RECTANGLE;
  rot = r;
}

void s3dSpr::InitQuad(s3dTexture tex, const std::array<double, 20>& q) {
  type = TYPE_QUAD;
  texture = std::move(tex);
  // Maps the flat array onto the named fields: i / 5 picks the corner and i % 5 the field, so q[7]
  // lands in corner 1, field 2, which is qz1.
  double* corner[4][5] = {{&qx0, &qy0, &qz0, &qu0, &qv0},
                          {&qx1, &qy1, &qz1, &qu1, &qv1},
                          {&qx2, &qy2, &qz2, &qu2, &qv2},
                          {&qx3, &qy3, &qz3, &qu3, &qv3}};
  for (std::size_t i = 0; i < 20; i++) *corner[i / 5][i % 5] = q[i];
}

void s3dSpr::InitTriangle(s3dTexture tex, const std::array<double, 15>& t) {
  // The fourth corner stays zero; the type is corrected afterwards because InitQuad sets
  // TYPE_QUAD.
  std::array<double, 20> q{};
  for (std::size_t i = 0; i < 15; i++) q[i] = t[i];
  InitQuad(std::move(tex), q);
  type = TYPE_TRIANGLE;
}

void s3dSpr::InitTriangleList(s3dTexture tex, std::span<const std::uint32_t> idx,
                              std::span<const double> verts, std::span<const double> extras) {
  type = TYPE_TRIANGLELIST;
  texture = std::move(tex);
  indices = idx;
  vertices = verts;
  verticesExtra = extras;
}

void s3dTriList::Init(std::int32_t n, std::int32_t vertexReals, std::int32_t extraReals) {
  // Negative counts become 0 before the unsigned conversion, which would otherwise ask for a huge
  // array. Two triangles with 3 reals a vertex give 6 indices and 18 vertex reals.
  std::size_t corners = std::size_t(std::max(0, n)) * 3;
  indices.assign(corners, 0);
  vertices.assign(corners * std::size_t(std::max(0, vertexReals)), 0);
  vertices_extra.assign(corners * std::size_t(std::max(0, extraReals)), 0);
}

// Leaves enabled and stageRoot as they are, so InitOnce can run again afterwards.
void s3d::Reset() {
  sprList.clear();
  currentSpr = 0;
  currentZ = 0.99;
  zAdder = -0.0001;
  vertices.clear();
  indices.clear();
  current_vertex_index = current_index_index = 0;
  currentTX.reset();
  triangleLists.clear();
  orthoCameraMatrix = pf::gpu::Matrix4();
  totalCount = textureUploadCount = 0;
  isInitialised = false;
  layer.reset();
  context.reset();
  program.reset();
}

void s3d::InitOnce(const std::function<void()>& done) {
  auto finish = [&done] {
    if (done) done();
  };
  if (!enabled || isInitialised) return finish();
  triangleLists.clear();
  pf::gpu::Matrix4 cam;
  // Appended steps apply in order: move (350, 262.5) to the origin, turn y to point up, then scale
  // to clip space. With a 640 wide area, x = 30 maps to -1 and x = 670 to 1.
  cam.appendTranslation(-700.0 / 2, -525.0 / 2, 0);
  cam.appendScale(1, -1, 1);
  pf::gpu::Matrix4 ortho;
  ortho.at(0, 0) = 2.0 / Defs::displayarea_w;
  ortho.at(1, 1) = 2.0 / Defs::displayarea_h;
  cam.append(ortho);
  orthoCameraMatrix = cam;

  pf::Stage* stage = stageRoot ? stageRoot->stage() : nullptr;
  // Leaving here or at the layer check keeps isInitialised false, so a later call tries again.
  if (!stage) return finish();
  auto& layers = pf::gpu::Layers(*stage);
  if (layers.empty()) return finish();
  std::shared_ptr<pf::gpu::Layer> first = layers.front();
  // The callback holds its own copies of the layer and of done, since it may run after this call
  // has returned.
  first->requestContext([first, done](std::shared_ptr<pf::gpu::Context> ctx) {
    layer = first;
    OnContext(std::move(ctx), done);
  });
  if (!first->context) finish();
}

void s3d::OnContext(std::shared_ptr<pf::gpu::Context> ctx, const std::function<void()>& done) {
  context = std::move(ctx);
  context->enableErrorChecking = BuildFlags::usedebug;
  layer->x = ScreenSize::fullScreenScaleXOffset;
  layer->y = 0;
  context->configureBackBuffer(Defs::displayarea_w, Defs::displayarea_h, 0, false);
  auto vs = pf::gpu::Assemble(pf::gpu::ShaderStage::Vertex, vertexShaderSource);
  auto fs = pf::gpu::Assemble(pf::gpu::ShaderStage::Fragment, fragmentShaderSource);
  program = context->createProgram();
  if (vs && fs) program->upload(*vs, *fs);
  // Triangles are drawn whichever way their corners wind, so callers' lists need no fixed order.
  context->setCulling(pf::gpu::Culling::None);
  // The pool gets its full size once, so taking slots during a frame doesn't reallocate it.
  sprList.assign(MAX_SPRITES, s3dSpr());
  vertices.assign(std::size_t(vert_size) * MAX_BATCH_VERTICES, 0);
  indices.assign(std::size_t(MAX_BATCH_VERTICES) * 6, 0);
  isInitialised = true;
  if (done) done();
}

// A call made before the layer exists is dropped and not remembered.
void s3d::SetVisible(bool visible) {
  if (!enabled || !layer) return;
  layer->visible = visible;
}

// A lost context can still be held by the pointer, so the driver name is checked as well.
bool s3d::HasLiveContext() { return context && context->driverInfo() != "Disposed"; }

void s3d::StartRender() {
  if (!HasLiveContext()) return;
  currentZ = 0.99;
  zAdder = -0.0001;
  context->setProgram(program);
  context->setBlendFactors(pf::gpu::BlendFactor::SourceAlpha, pf::gpu::BlendFactor::OneMinusSourceAlpha);
  context->setProgramConstantsFromMatrix(pf::gpu::ShaderStage::Vertex, 0, orthoCameraMatrix, true);
  // Rewinding leaves old slot contents in place, which is why drawn primitives set their matrix
  // and tint anew.
  currentSpr = 0;
  context->clear(0, 0.1, 0.6, 1);
  current_vertex_index = current_index_index = 0;
  currentTX.reset();
}

void s3d::EndRender() {
  if (!HasLiveContext()) return;
  DrawQueue();
  context->present();
}

// Gives null when the pool is full, and also before set-up, when it is still empty. Depth falls
// with each slot: the first gets 0.99, the second 0.9899 and the thousandth about 0.8901, so it
// stays between 0 and 1.
s3dSpr* s3d::NextSpr() {
  if (currentSpr < 0 || currentSpr >= std::int32_t(sprList.size())) return nullptr;
  s3dSpr* spr = &sprList[std::size_t(currentSpr++)];
  spr->z = currentZ;
  currentZ += zAdder;
  return spr;
}

void s3d::RenderLine(s3dTexture tex, double x0, double y0, double x1, double y1, double u0, double v0,
                     double u1, double v1) {
  s3dSpr* spr = NextSpr();
  if (!spr) return;
  spr->ClearMatrix();
  spr->ResetTint();
  spr->InitLine(std::move(tex), x0, y0, x1, y1, u0, v0, u1, v1);
}

void s3d::RenderRectangle(const pf::gpu::Matrix4*, s3dTexture tex, double x, double y, double width,
                          double height, double rot, double u0, double v0, double u1, double v1) {
  s3dSpr* spr = NextSpr();
  if (!spr) return;
  spr->ClearMatrix();
  spr->ResetTint();
  // Width and height become the opposite corner: x = 10 with width 30 is stored as 10 and 40.
  spr->InitRectangle(std::move(tex), x, y, x + width, y + height, rot, u0, v0, u1, v1);
}

void s3d::RenderQuad(const pf::gpu::Matrix4& matrix, s3dTexture tex, const std::array<double, 20>& values,
                     const pf::ColorTransform*) {
  s3dSpr* spr = NextSpr();
  if (!spr) return;
  spr->SetMatrix(matrix);
  spr->InitQuad(std::move(tex), values);
}

void s3d::RenderTriangle(s3dTexture tex, const std::array<double, 15>& values) {
  s3dSpr* spr = NextSpr();
  if (!spr) return;
  spr->ClearMatrix();
  spr->ResetTint();
  spr->InitTriangle(std::move(tex), values);
}

void s3d::RenderTriangleList(const pf::gpu::Matrix4& matrix, s3dTexture tex,
                             std::span<const std::uint32_t> idx, std::span<const double> verts,
                             std::span<const double> extras, const pf::ColorTransform* ct) {
  s3dSpr* spr = NextSpr();
  if (!spr) return;
  spr->SetMatrix(matrix);
  // The tint comes from the colour offsets alone: an offset of 0 gives 1, -255 gives 0 and 255
  // gives 2. The multipliers aren't read.
  if (ct)
    spr->SetTint((255 + ct->redOffset) / 255, (255 + ct->greenOffset) / 255, (255 + ct->blueOffset) / 255);
  else
    spr->ResetTint();
  spr->InitTriangleList(std::move(tex), idx, verts, extras);
}

std::int32_t s3d::MakeIndieTriangleList(const std::vector<pf::Point>& points,
                                        const std::vector<pf::Point>& texturePoints) {
  // Points left over after the last whole triangle are ignored: 7 points give 2 triangles.
  std::int32_t n = std::int32_t(points.size() / 3);
  s3dTriList list;
  list.Init(n, 3, 2);
  // The index array keeps its size from Init, while these two are emptied and refilled by
  // appending, with five extra reals per corner.
  list.vertices.clear();
  list.vertices_extra.clear();
  for (std::size_t i = 0; i < std::size_t(n) * 3; i++) {
    pf::Point p = points[i];
    pf::Point t = i < texturePoints.size() ? texturePoints[i] : pf::Point{};
    list.indices[i] = std::uint32_t(i);
    list.vertices.insert(list.vertices.end(), {p.x, p.y, 0.9});
    list.vertices_extra.insert(list.vertices_extra.end(), {4 * t.x, 4 * t.y, 1, 1, 1});
  }
  // Moving the list keeps its arrays where they are, so spans into earlier lists survive growth of
  // triangleLists, though not its clearing.
  triangleLists.push_back(std::move(list));
  return std::int32_t(triangleLists.size()) - 1;
}

bool s3d::Reserve(std::int32_t n, std::int32_t m) {
  // Tested before any flush, so an oversized primitive leaves the waiting batch untouched.
  if (n > MAX_BATCH_VERTICES || m > MAX_BATCH_VERTICES * 6) return false;
  // With 8190 vertices waiting, a quad's 4 would make 8194, over 8192, so the batch is drawn
  // first.
  if (current_vertex_index / vert_size + n > MAX_BATCH_VERTICES ||
      current_index_index + m > MAX_BATCH_VERTICES * 6)
    Flush();
  return true;
}

// Does no bounds check; the caller must have had a successful Reserve for the vertex.
void s3d::AddVertex(double x, double y, double z, double u, double v, const s3dSpr& spr) {
  double* out = &vertices[std::size_t(current_vertex_index)];
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = u;
  out[4] = v;
  out[5] = spr.tintR;
  out[6] = spr.tintG;
  out[7] = spr.tintB;
  current_vertex_index += vert_size;
}

void s3d::AddQuad(const s3dSpr& spr, double ax, double ay, double bx, double by, double cx, double cy,
                  double dx, double dy) {
  if (!Reserve(4, 6)) return;
  // Read after Reserve, because a flush there moves the base back to 0. With b = 8 the quad's
  // indices are 8, 9, 10 and 9, 11, 10, two triangles sharing the edge from b to c.
  std::uint32_t b = std::uint32_t(current_vertex_index / vert_size);
  AddVertex(ax, ay, spr.z, spr.u0, spr.v0, spr);
  AddVertex(bx, by, spr.z, spr.u1, spr.v0, spr);
  AddVertex(cx, cy, spr.z, spr.u0, spr.v1, spr);
  AddVertex(dx, dy, spr.z, spr.u1, spr.v1, spr);
  for (std::uint32_t k : {0u, 1u, 2u, 1u, 3u, 2u}) indices[std::size_t(current_index_index++)] = b + k;
  totalCount++;
}

void s3d::DrawQueue() {
  totalCount = textureUploadCount = 0;
  currentTX.reset();
  for (std::int32_t i = 0; i < currentSpr; i++) {
    const s3dSpr& spr = sprList[std::size_t(i)];
    if (!spr.texture) continue;
    // Must run before currentTX changes, since Flush binds currentTX for the vertices already
    // waiting. Textures A, A, B, A make three batches.
    if (currentTX && spr.texture != currentTX) Flush();
    switch (spr.type) {
      case s3dSpr::TYPE_LINE:
        currentTX = spr.texture;
        // A line becomes a band 2 units high along y: (0, 10) to (50, 30) gets its lower edge from
        // (0, 12) to (50, 32).
        AddQuad(spr, spr.x0, spr.y0, spr.x1, spr.y1, spr.x0, spr.y0 + 2, spr.x1, spr.y1 + 2);
        break;
      case s3dSpr::TYPE_RECTANGLE:
        currentTX = spr.texture;
        AddQuad(spr, spr.x0, spr.y0, spr.x1, spr.y0, spr.x0, spr.y1, spr.x1, spr.y1);
        break;
      case s3dSpr::TYPE_TRIANGLELIST: {
        currentTX = spr.texture;
        std::size_t n = spr.vertices.size() / 3;
        // Each vertex needs five extra reals; a list with fewer, or one too big for a batch, is
        // skipped whole.
        if (spr.verticesExtra.size() < n * 5 || !Reserve(std::int32_t(n), std::int32_t(spr.indices.size())))
          break;
        std::uint32_t b = std::uint32_t(current_vertex_index / vert_size);
        for (std::size_t k = 0; k < n; k++) {
          auto p = spr.matrix.transform(
              {spr.vertices[k * 3], spr.vertices[k * 3 + 1], spr.vertices[k * 3 + 2], 1});
          // Depth and tint come from the queue entry; of the extras only u and v are used.
          AddVertex(p[0], p[1], spr.z, spr.verticesExtra[k * 5], spr.verticesExtra[k * 5 + 1], spr);
        }
        for (std::uint32_t index : spr.indices) {
          // An index past the list's own vertices would read another
          // primitive's corners.
          indices[std::size_t(current_index_index++)] = index < n ? b + index : b;
        }
        totalCount++;
        break;
      }
      default:  // quads and triangles are kept but not drawn
        break;
    }
  }
  // The last batch has no texture change after it to send it off.
  Flush();
}

void s3d::Flush() {
  std::int32_t nv = current_vertex_index / vert_size, ni = current_index_index;
  // The counts were copied first, so the batch can be emptied even when the next line returns
  // early.
  current_vertex_index = current_index_index = 0;
  if (nv == 0 || ni == 0 || !context) return;
  textureUploadCount++;
  context->setTextureAt(0, currentTX);
  auto vb = context->createVertexBuffer(nv, vert_size);
  vb->uploadFromVector(vertices.data(), 0, nv);
  auto ib = context->createIndexBuffer(ni);
  ib->uploadFromVector(indices.data(), 0, ni);
  // Offsets 0, 3 and 5 follow the order in which AddVertex writes its eight reals.
  context->setVertexBufferAt(0, vb, 0, pf::gpu::VertexFormat::Float3);
  context->setVertexBufferAt(1, vb, 3, pf::gpu::VertexFormat::Float2);
  context->setVertexBufferAt(2, vb, 5, pf::gpu::VertexFormat::Float3);
  context->drawTriangles(*ib);
  // The batch's buffers go with it.
  for (int a = 0; a < 3; a++) context->setVertexBufferAt(a, nullptr, 0, pf::gpu::VertexFormat::Float1);
}
