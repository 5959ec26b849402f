#pragma once

#include <string>

namespace engine {
class RenderSystem;
}

// Draws the current state once with a real GL renderer on an offscreen context and writes it
// as PNG. False with a message when this build or machine cannot make a GL context.
bool SimScreenshot(engine::RenderSystem& render, const std::string& path, int scale,
                   std::string& error);
