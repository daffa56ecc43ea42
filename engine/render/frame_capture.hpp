// Reading back drawn frames: send a ScreenshotRequest (optionally with a PNG path) and the
// frame drawn in that update comes back as a ScreenshotCaptured event, read before the window
// presents it. Frames that are not drawn (no window, minimised) answer nothing.
#pragma once

#include <filesystem>

#include "engine/render/screenshot.hpp"

namespace engine {

class App;

struct ScreenshotRequest {
    // Where to save the frame as PNG; empty keeps it in memory only.
    std::filesystem::path path;
};

struct ScreenshotCaptured {
    Screenshot image;
    std::filesystem::path path;  // as requested
    bool saved = false;          // the PNG was written (a failure is logged)
};

// Runs one update of the app and returns the frame it drew. Throws std::logic_error without
// the render plugin and std::runtime_error when no frame was drawn (no window, or minimised).
Screenshot capture_frame(App& app);

}  // namespace engine
