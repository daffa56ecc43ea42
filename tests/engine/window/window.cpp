// The SDL window on the test machine's driver (offscreen under CTest): context, size, events.
#include "engine/window/window.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace {

// Unsets environment variables for a scope and puts them back after.
class UnsetEnvironment {
  public:
    explicit UnsetEnvironment(std::vector<std::string> names) {
        for (std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name.c_str());
        }
    }
    UnsetEnvironment(const UnsetEnvironment&) = delete;
    UnsetEnvironment& operator=(const UnsetEnvironment&) = delete;
    ~UnsetEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Invisible, so the tests open no window on a desktop, and much smaller than the default so that a
// size left at its default is noticed.
engine::WindowSettings small_hidden(const char* title) {
    engine::WindowSettings settings;
    settings.title = title;
    settings.resolution.width = 320.0f;
    settings.resolution.height = 200.0f;
    settings.visible = false;
    return settings;
}

TEST(WindowSettings, DefaultsMatchTheEngineWindow) {
    const engine::WindowSettings settings;
    EXPECT_EQ(settings.resolution.width, 1280.0f);
    EXPECT_EQ(settings.resolution.height, 720.0f);
    EXPECT_EQ(settings.resolution.scale_factor, 1.0f);
    EXPECT_TRUE(settings.resizable);
    EXPECT_EQ(settings.resize_constraints.min_width, 180.0f);
    EXPECT_EQ(settings.resize_constraints.min_height, 120.0f);
    // An infinite maximum stands for no upper limit, while the minimum is a real bound.
    EXPECT_TRUE(std::isinf(settings.resize_constraints.max_width));
    EXPECT_TRUE(std::isinf(settings.resize_constraints.max_height));
    EXPECT_EQ(settings.mode, engine::WindowMode::Windowed);
    EXPECT_TRUE(settings.decorations);
    EXPECT_TRUE(settings.visible);
    EXPECT_TRUE(settings.focused);
    EXPECT_FALSE(settings.transparent);
}

TEST(Window, OpensWithACoreContextOfTheRequestedSize) {
    engine::Window window(small_hidden("Spirewalk test"));
    // drawable_size counts pixels, so matching the settings also means one pixel for each logical
    // unit.
    EXPECT_EQ(window.drawable_size(), glm::uvec2(320u, 200u));
    EXPECT_EQ(window.title(), "Spirewalk test");
    // epoxy gives the version as ten times the major number plus the minor one, so 33 is OpenGL
    // 3.3.
    EXPECT_GE(epoxy_gl_version(), 33) << window.gl_version();
    GLint profile = 0;
    // This query needs a current context, which opening the window must already have provided.
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // The value is a bit mask, so the core bit is tested on its own instead of comparing the whole
    // number.
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);

    window.set_title("Renamed");
    EXPECT_EQ(window.title(), "Renamed");
}

TEST(Window, CanBeOpenedAgainAfterClosing) {
    // Each pass destroys its window at the closing brace, so the second one opens after the first
    // has been torn down.
    for (int i = 0; i < 2; ++i) {
        engine::Window window(small_hidden("again"));
        // Swapping uses the new context and window together, which opening alone would not.
        window.swap();
        EXPECT_GE(epoxy_gl_version(), 33);
    }
}

// With no display and no driver named, SDL would fall back to one that shows nothing; the
// window refuses that with a clear error. A machine that has a real driver to offer (a console
// with KMS/DRM) opens on it instead, which is no silent fallback either.
TEST(Window, WithoutADisplayOrANamedDriverSaysThereIsNoDisplay) {
    const UnsetEnvironment no_display({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
    try {
        const engine::Window window(small_hidden("no display"));
        EXPECT_NE(window.video_driver(), "offscreen");
        EXPECT_NE(window.video_driver(), "dummy");
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("no display available: ", 0), 0u) << error.what();
        EXPECT_NE(std::string(error.what()).find("SDL_VIDEODRIVER=offscreen"), std::string::npos)
            << error.what();
    }
}

// The offscreen swap never waits for a display, so with vsync asked for the run loop has to
// pace the frames; with vsync off nothing paces them.
TEST(Window, OffscreenFramesArePacedOnlyWhenVsyncIsAskedFor) {
    engine::WindowSettings settings = small_hidden("pacing");
    settings.vsync = true;
    {
        const engine::Window window(settings);
        ASSERT_EQ(window.video_driver(), "offscreen");
        EXPECT_GE(window.frame_interval(), std::chrono::milliseconds(4));
        EXPECT_LE(window.frame_interval(), std::chrono::milliseconds(34));
    }
    settings.vsync = false;
    const engine::Window window(settings);
    EXPECT_EQ(window.frame_interval(), std::chrono::nanoseconds(0));
}

TEST(Window, TranslatesPlatformEvents) {
    engine::Window window(small_hidden("events"));
    // Emptied first, so the counts below include only what this test pushes.
    window.poll_events();  // whatever the driver queued at creation

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the same struct can be pushed twice, or altered and
    // pushed again.
    SDL_PushEvent(&quit);
    SDL_PushEvent(&quit);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The integer wheel.y stays 0, so the 2 expected below can come only from the precise value.
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&key);
    // The same W key, now marked as the system's auto-repeat.
    key.key.repeat = 1;
    SDL_PushEvent(&key);
    key.key.keysym.scancode = SDL_SCANCODE_KP_PLUS;
    // Reset, or the numpad key would count as a repeat and be dropped too.
    key.key.repeat = 0;
    SDL_PushEvent(&key);

    const std::vector<engine::WindowEvent> events = window.poll_events();
    std::vector<engine::KeyboardInput> keys;
    int wheels = 0;
    int closes = 0;
    // Other kinds of event are passed over, so extra ones from the driver do not fail the test.
    for (const engine::WindowEvent& event : events) {
        if (const auto* k = std::get_if<engine::KeyboardInput>(&event)) {
            keys.push_back(*k);
        } else if (const auto* w = std::get_if<engine::MouseWheel>(&event)) {
            EXPECT_EQ(w->y, 2.0f);
            EXPECT_EQ(w->unit, engine::MouseScrollUnit::Line);
            ++wheels;
        } else if (std::holds_alternative<engine::WindowCloseRequested>(event)) {
            ++closes;
        }
    }
    // The auto-repeat is dropped; two quits are one close request.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, engine::KeyCode::W);
    EXPECT_EQ(keys[0].state, engine::ButtonState::Pressed);
    EXPECT_EQ(keys[1].key, engine::KeyCode::NumpadAdd);
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(closes, 1);
}

}  // namespace
