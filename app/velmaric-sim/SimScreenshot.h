#pragma once

#include <memory>
#include <string>

namespace engine {
class RenderSystem;
}

// Draws the current state with a real GL renderer on an offscreen context and writes it as
// PNG. The context and renderer are made for the first picture and kept for the next ones, so
// a run that takes several (the gallery of every kind) uploads the atlas once. False with a
// message when this build or machine cannot make a GL context.
class SimScreenshot {
 public:
  SimScreenshot();
  SimScreenshot(const SimScreenshot&) = delete;
  SimScreenshot& operator=(const SimScreenshot&) = delete;
  ~SimScreenshot();

  bool Take(engine::RenderSystem& render, const std::string& path, int scale, std::string& error);

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};
