#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlCaps.h"
#include "engine/render/gl/GlOffscreenTarget.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

struct Texture;

// The renderer for OpenGL ES 2.0 and WebGL 1 (and desktop GL 2.1 as a fallback): one shader
// pair, one streamed vertex buffer and index buffer reused every frame, textures uploaded on
// first use and again when their version changes, premultiplied alpha throughout.
//
// Every call needs the GL context current, destruction included, so the backend that owns the
// context destroys the renderer before the context. Init must succeed before anything draws;
// until then (or after it failed) every call is harmless and draws nothing.
//
// The window's framebuffer needs an 8-bit stencil for sprite masks; without one masks cut
// nothing (Init says so in the log).
class GlRenderer : public Renderer {
 public:
  GlRenderer() = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer() override;

  // Reads the context, builds the shaders and buffers. False with the reason in lastError().
  bool Init();
  bool ready() const { return ready_; }
  const GlCaps& caps() const { return caps_; }

  void BeginFrame(glm::ivec2 framebufferSize, glm::ivec4 viewport, glm::vec4 clearColour) override;
  void Draw(const RenderList& list, const glm::mat4& viewProjection) override;
  void EndFrame() override;
  // Uploads a fixed texture now and frees its pixels: for a context that is never lost (the
  // desktop's), so the CPU copy would never be read again. A texture that is not fixed or does
  // not upload keeps its pixels; false then.
  bool UploadAndRelease(Texture& texture);

  bool BeginOffscreen(glm::ivec2 size) override;
  bool EndOffscreen(std::vector<uint8_t>& rgba) override;
  const RenderStats& stats() const override { return stats_; }
  const std::string& lastError() const override { return error_; }

 private:
  struct TextureEntry {
    GLuint id = 0;
    uint32_t version = 0;
    int width = 0;
    int height = 0;
    const uint8_t* data = nullptr;
    bool linear = true;
    bool broken = false;  // reported once, then drawn white
  };
  // One glDrawElements: a run of a batch whose vertices fit 16-bit indices from `base`.
  struct Chunk {
    const Texture* texture;
    StencilMode stencil;
    uint8_t stencilBits;
    uint32_t firstIndex;  // into shortIndices_
    uint32_t indexCount;
    uint32_t baseVertex;
  };

  void Release();
  GLuint TextureFor(const Texture* texture);
  bool Upload(const Texture& texture, TextureEntry& entry);
  void SplitIntoChunks(const RenderList& list);
  void UploadGeometry(const RenderList& list);
  void PointAttributes(uint32_t baseVertex);
  void ApplyStencil(StencilMode mode, uint8_t bits);

  bool ready_ = false;
  GlCaps caps_;
  GlProgram program_;
  GLint viewProjectionUniform_ = -1;
  GLint textureUniform_ = -1;
  GLint alphaTestUniform_ = -1;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  size_t vertexCapacity_ = 0;  // bytes
  size_t indexCapacity_ = 0;   // bytes
  std::vector<uint16_t> shortIndices_;
  std::vector<Chunk> chunks_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  GlOffscreenTarget offscreen_;
  glm::ivec2 framebuffer_{0};
  glm::ivec4 viewport_{0};
  RenderStats stats_;
  std::string error_;
  bool reportedWideTriangle_ = false;
};

}  // namespace engine
