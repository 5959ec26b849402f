#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// GLSL ES 1.00 bodies; GlCaps supplies the version line. The same text runs on WebGL 1.
const char* kVertexShader = R"(
attribute vec3 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_viewProjection;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Colours are premultiplied, so the tint is a plain product. Masks draw with colour writes
// off; for them the vertex alpha is the cutoff and the shader only decides which texels reach
// the stencil.
const char* kFragmentShader = R"(
uniform sampler2D u_texture;
uniform float u_alphaTest;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  vec4 texel = texture2D(u_texture, v_uv);
  if (u_alphaTest > 0.5) {
    if (texel.a <= v_color.a) discard;
    gl_FragColor = texel;
  } else {
    gl_FragColor = texel * v_color;
  }
}
)";

const char* const kAttributes[] = {"a_position", "a_uv", "a_color"};

constexpr uint32_t kMaxShortRange = 65535;

}  // namespace

GlRenderer::~GlRenderer() { Release(); }

void GlRenderer::Release() {
  offscreen_.Destroy();
  for (auto& [texture, entry] : textures_)
    if (entry.id) glDeleteTextures(1, &entry.id);
  textures_.clear();
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  vertexBuffer_ = indexBuffer_ = 0;
  vertexCapacity_ = indexCapacity_ = 0;
  program_.Destroy();
  ready_ = false;
}

bool GlRenderer::Init() {
  Release();
  error_.clear();
  caps_ = GlCaps::Query();
  if (caps_.version.empty()) {
    error_ = "no GL context is current";
    return false;
  }
  if (!program_.Build(caps_.VertexPrefix() + kVertexShader,
                      caps_.FragmentPrefix() + kFragmentShader, kAttributes, 3, error_)) {
    error_ = "GL renderer (" + caps_.version + "): " + error_;
    return false;
  }
  viewProjectionUniform_ = program_.Uniform("u_viewProjection");
  textureUniform_ = program_.Uniform("u_texture");
  alphaTestUniform_ = program_.Uniform("u_alphaTest");
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error_ = "GL renderer: setting up failed with GL error " + std::to_string(e);
    Release();
    return false;
  }
  if (caps_.stencilBits < 8)
    Log::Error("GL renderer: the window has " + std::to_string(caps_.stencilBits) +
               " stencil bits; sprite masks need 8 and will not cut");
  ready_ = true;
  return true;
}

void GlRenderer::BeginFrame(glm::ivec2 framebufferSize, glm::ivec4 viewport,
                            glm::vec4 clearColour) {
  stats_ = RenderStats{};
  framebuffer_ = framebufferSize;
  viewport_ = viewport;
  if (!ready_) return;
  // Black everywhere, stencil empty, then the clear colour inside the playfield. The colour is
  // opaque whatever the data says: a see-through window or web canvas is never wanted.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  glViewport(0, 0, framebufferSize.x, framebufferSize.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  glClearColor(clearColour.r, clearColour.g, clearColour.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::EndFrame() {
  if (!ready_) return;
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::Draw(const RenderList& list, const glm::mat4& viewProjection) {
  if (!ready_ || list.batches().empty()) return;
  SplitIntoChunks(list);
  if (chunks_.empty()) return;

  glViewport(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // flipped and turned sprites show their back
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(textureUniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  UploadGeometry(list);

  // Each pass starts with an empty stencil, so the UI never sees the world's masks.
  bool masks =
      std::any_of(list.batches().begin(), list.batches().end(),
                  [](const RenderList::Batch& b) { return b.stencil == StencilMode::WriteMask; });
  if (masks) {
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
  }

  const Texture* boundTexture = nullptr;
  StencilMode stencil = StencilMode::None;
  uint8_t stencilBits = 0;
  ApplyStencil(stencil, stencilBits);
  uint32_t pointedBase = UINT32_MAX;
  for (const Chunk& c : chunks_) {
    if (c.stencil != stencil || c.stencilBits != stencilBits)
      ApplyStencil(stencil = c.stencil, stencilBits = c.stencilBits);
    if (c.texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, TextureFor(c.texture));
      boundTexture = c.texture;
    }
    if (c.baseVertex != pointedBase) PointAttributes(pointedBase = c.baseVertex);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint16_t)));
    ++stats_.drawCalls;
  }
  ApplyStencil(StencilMode::None, 0);
  stats_.vertices += static_cast<int>(list.vertices().size());
  if (countPixels())
    stats_.pixels += CoveredPixels(list, viewProjection, {viewport_.z, viewport_.w});
}

// ES 2 and WebGL 1 promise only 16-bit indices. Each batch is cut into runs whose vertices lie
// within 65,536 of the run's lowest one, and the attribute pointers start at that vertex; a
// normal frame is a single run per batch.
void GlRenderer::SplitIntoChunks(const RenderList& list) {
  chunks_.clear();
  shortIndices_.resize(list.sortedIndices().size());
  const uint32_t* idx = list.sortedIndices().data();
  uint32_t out = 0;
  for (const RenderList::Batch& b : list.batches()) {
    uint32_t i = b.firstIndex, end = b.firstIndex + b.indexCount;
    while (i + 3 <= end) {
      uint32_t lo = UINT32_MAX, hi = 0, j = i;
      for (; j + 3 <= end; j += 3) {
        uint32_t tlo = std::min({lo, idx[j], idx[j + 1], idx[j + 2]});
        uint32_t thi = std::max({hi, idx[j], idx[j + 1], idx[j + 2]});
        if (thi - tlo > kMaxShortRange) break;
        lo = tlo;
        hi = thi;
      }
      if (j == i) {  // one triangle spanning more than 16 bits can reach: it cannot be drawn
        if (!reportedWideTriangle_)
          Log::Error("GL renderer: a triangle's vertices lie more than 65,535 apart; not drawn");
        reportedWideTriangle_ = true;
        i += 3;
        continue;
      }
      for (uint32_t k = i; k < j; ++k)
        shortIndices_[out + (k - i)] = static_cast<uint16_t>(idx[k] - lo);
      chunks_.push_back({b.texture, b.stencil, b.stencilBits, out, j - i, lo});
      out += j - i;
      i = j;
    }
  }
  shortIndices_.resize(out);
}

void GlRenderer::UploadGeometry(const RenderList& list) {
  // Orphaning the old storage lets the driver keep drawing last frame's data while this
  // frame's is written; storage only grows, so steady frames reallocate nothing on our side.
  auto stream = [](GLenum target, size_t bytes, const void* data, size_t& capacity) {
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  };
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  stream(GL_ARRAY_BUFFER, list.vertices().size() * sizeof(RenderVertex), list.vertices().data(),
         vertexCapacity_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  stream(GL_ELEMENT_ARRAY_BUFFER, shortIndices_.size() * sizeof(uint16_t), shortIndices_.data(),
         indexCapacity_);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
}

void GlRenderer::PointAttributes(uint32_t baseVertex) {
  const GLsizei stride = sizeof(RenderVertex);
  auto at = [&](size_t member) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(baseVertex) * stride + member);
  };
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(RenderVertex, color)));
}

// A mask sets its own bits; a masked draw is inside when any of the bits it tests is set.
void GlRenderer::ApplyStencil(StencilMode mode, uint8_t bits) {
  switch (mode) {
    case StencilMode::None:
      glDisable(GL_STENCIL_TEST);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glUniform1f(alphaTestUniform_, 0.0f);
      return;
    case StencilMode::WriteMask:
      glEnable(GL_STENCIL_TEST);
      glStencilMask(bits);
      glStencilFunc(GL_ALWAYS, 0xFF, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glUniform1f(alphaTestUniform_, 1.0f);
      return;
    case StencilMode::InsideMask:
    case StencilMode::OutsideMask:
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0x00);
      glStencilFunc(mode == StencilMode::InsideMask ? GL_NOTEQUAL : GL_EQUAL, 0, bits);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glUniform1f(alphaTestUniform_, 0.0f);
      return;
  }
}

GLuint GlRenderer::TextureFor(const Texture* texture) {
  TextureEntry& e = textures_[texture];
  // A texture freed and another made at the same address would match on version alone; the
  // pixel buffer and size tell them apart.
  bool stale = !e.id || e.version != texture->version || e.width != texture->width ||
               e.height != texture->height || e.data != texture->pixels.data() ||
               e.linear != texture->linearFilter;
  if (stale) Upload(*texture, e);
  if (e.broken || !e.id) return texture == WhiteTexture() ? 0 : TextureFor(WhiteTexture());
  return e.id;
}

bool GlRenderer::UploadAndRelease(Texture& texture) {
  if (!ready_ || !texture.fixed) return false;
  TextureEntry& e = textures_[&texture];
  if (TextureFor(&texture) == 0 || e.broken) return false;
  // From now on the entry knows the texture by its empty buffer: a texture made later at the
  // same address has pixels again and is uploaded as new.
  std::vector<uint8_t>().swap(texture.pixels);
  e.data = texture.pixels.data();
  return true;
}

bool GlRenderer::Upload(const Texture& t, TextureEntry& e) {
  bool sameShape = e.id && e.width == t.width && e.height == t.height;
  e.version = t.version;
  e.width = t.width;
  e.height = t.height;
  e.data = t.pixels.data();
  e.linear = t.linearFilter;
  size_t expected =
      static_cast<size_t>(std::max(t.width, 0)) * static_cast<size_t>(std::max(t.height, 0)) * 4;
  bool valid = t.width > 0 && t.height > 0 && t.pixels.size() == expected &&
               t.width <= caps_.maxTextureSize && t.height <= caps_.maxTextureSize;
  if (!valid) {
    if (!e.broken)
      Log::Error("GL renderer: a " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                 " texture with " + std::to_string(t.pixels.size()) +
                 " bytes of pixels cannot be uploaded (limit " +
                 std::to_string(caps_.maxTextureSize) + " a side); it draws white");
    e.broken = true;
    return false;
  }
  e.broken = false;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Clamped and without mipmaps, so any size works on ES 2 and WebGL 1.
  GLint filter = t.linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (sameShape)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    t.pixels.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels.data());
  ++stats_.textureUploads;
  return true;
}

bool GlRenderer::BeginOffscreen(glm::ivec2 size) {
  if (!ready_) {
    error_ = "the GL renderer is not initialised";
    return false;
  }
  error_.clear();
  return offscreen_.Create(size, caps_, error_);
}

bool GlRenderer::EndOffscreen(std::vector<uint8_t>& rgba) {
  if (!offscreen_.active()) {
    error_ = "no offscreen target was begun";
    return false;
  }
  bool ok = offscreen_.Read(rgba, error_);
  offscreen_.Destroy();
  return ok;
}

}  // namespace engine
