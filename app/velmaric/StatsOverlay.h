#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
class Renderer;
class Text;
}  // namespace engine

namespace velmaric {

// The frame-time overlay (--stats, or F12 with --develop): frames per second, the CPU time of
// the whole process per frame (the software rasteriser's threads included, so it is what a
// frame really costs the machine), draw calls and the pixels they cover (a measure of fill:
// 1.0x is every pixel of the playfield once), averaged over half a second. It sits in the top
// left corner over everything and survives scene changes. Its own text is part of what it
// counts: a few dozen small quads.
class StatsOverlay {
 public:
  StatsOverlay(engine::Engine& engine, engine::Renderer& renderer);
  StatsOverlay(const StatsOverlay&) = delete;
  StatsOverlay& operator=(const StatsOverlay&) = delete;

  void SetVisible(bool visible);
  bool visible() const { return visible_; }
  // Once per frame, after it was drawn and shown.
  void AfterFrame();

  // The line it shows, for the log and tests.
  const std::string& line() const { return line_; }

 private:
  void Create();

  engine::Engine& engine_;
  engine::Renderer& renderer_;
  engine::GameObject* root_ = nullptr;
  engine::Text* text_ = nullptr;
  bool visible_ = false;
  std::string line_;
  // The current averaging window.
  double windowStart_ = -1.0;
  double cpuStart_ = 0.0;
  int frames_ = 0;
  double drawCalls_ = 0.0;
  double pixels_ = 0.0;
};

}  // namespace velmaric
