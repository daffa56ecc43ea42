// The window plugin in a whole app on the test machine's driver (offscreen under CTest): events
// from SDL reach the ECS in the same frame, WindowInfo follows the window, closing ends the app.
#include "engine/window/window_plugin.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input_plugin.hpp"
#include "engine/render/render_context.hpp"
#include "engine/window/window_events.hpp"
#include "engine/window/window_info.hpp"

#include "tests/common/hidden_window.hpp"

namespace {

using engine::App;
using engine::WindowInfo;

engine::WindowPlugin small_window() {
    return test_support::hidden_window("window plugin test", 320.0f, 200.0f);
}

// Finds the window through the current GL context, so it works only after the plugin has opened
// its window and while that context is current on this thread.
SDL_Window* sdl_window() {
    return SDL_GL_GetCurrentWindow();
}

// Carries the window's real ID, as an event from the system would. It is only queued here; the app
// sees it when it next polls.
void push_window_event(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.windowID = SDL_GetWindowID(sdl_window());
    SDL_PushEvent(&event);
}

class WindowPluginTest : public ::testing::Test {
  protected:
    // The window is opened while the plugin is being added, so sdl_window() is usable as soon as
    // the fixture is built.
    WindowPluginTest() {
        app_.add_plugins(small_window(), engine::InputPlugin{});
        app_.update();  // whatever the driver queued at creation
    }
    const WindowInfo& info() { return app_.world().resource<WindowInfo>(); }
    // Starts from 0 and not from where some reader stopped, so it counts events that systems have
    // already handled too.
    template <class E>
    std::size_t count_events() {
        std::size_t n = 0;
        app_.world().resource<engine::Events<E>>().for_each_from(0, [&](const E&) { ++n; });
        return n;
    }

    App app_;
};

TEST_F(WindowPluginTest, OpensTheWindowWithItsSettings) {
    // The window lives inside the RenderContext resource, while WindowInfo is a separate copy of
    // its measurements.
    const engine::Window& window = app_.world().resource<engine::RenderContext>().window();
    EXPECT_EQ(window.title(), "window plugin test");
    EXPECT_EQ(info().logical_size, glm::vec2(320.0f, 200.0f));
    EXPECT_EQ(info().physical_size, glm::uvec2(320u, 200u));
    EXPECT_EQ(info().scale_factor, 1.0f);
}

TEST(WindowPluginDefaults, TitleIsApp) {
    // Reads the default settings without adding the plugin to an app, so no window is opened.
    EXPECT_EQ(engine::WindowPlugin{}.primary_window.title, "App");
}

TEST_F(WindowPluginTest, KeyPressedReachesTheButtonStateInTheSameFrame) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_E;
    SDL_PushEvent(&key);
    bool seen_in_update = false;
    // The lambda keeps a reference to the local flag, which is fine here because the app runs no
    // update after the test body ends.
    app_.add_systems(engine::Update,
                     [&seen_in_update](engine::Res<engine::ButtonInput<engine::KeyCode>> keys) {
                         // Assigned on each run instead of only set to true, so the second update
                         // can show that just_pressed has ended.
                         seen_in_update = keys->just_pressed(engine::KeyCode::E);
                     });
    app_.update();
    EXPECT_TRUE(seen_in_update);
    app_.update();
    EXPECT_FALSE(seen_in_update);
    // No key-up was pushed, so the key still counts as held although it is no longer newly
    // pressed.
    EXPECT_TRUE(
        app_.world().resource<engine::ButtonInput<engine::KeyCode>>().pressed(engine::KeyCode::E));
}

TEST_F(WindowPluginTest, CursorIsKnownWhileInsideTheWindow) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(sdl_window());
    // SDL reports whole window units; at scale factor 1 they come out as the same logical
    // position.
    motion.motion.x = 40;
    motion.motion.y = 25;
    SDL_PushEvent(&motion);
    app_.update();
    ASSERT_TRUE(info().cursor_position.has_value());
    EXPECT_EQ(*info().cursor_position, glm::vec2(40.0f, 25.0f));
    EXPECT_EQ(count_events<engine::CursorMoved>(), 1u);

    // Leaving must clear the position instead of keeping the last one, or the interface would go
    // on treating the cursor as present.
    push_window_event(SDL_WINDOWEVENT_LEAVE);
    app_.update();
    EXPECT_FALSE(info().cursor_position.has_value());
}

TEST_F(WindowPluginTest, ResizingUpdatesWindowInfo) {
    // Resizes through SDL directly, behind the engine's back, so WindowInfo can be right only if
    // the plugin picks the new size up during the update.
    SDL_SetWindowSize(sdl_window(), 400, 300);
    app_.update();
    EXPECT_EQ(info().logical_size, glm::vec2(400.0f, 300.0f));
    EXPECT_EQ(info().physical_size, glm::uvec2(400u, 300u));
    // The driver reports the change as an event as well.
    std::optional<engine::WindowResized> resized;
    app_.world().resource<engine::Events<engine::WindowResized>>().for_each_from(
        0, [&](const engine::WindowResized& e) { resized = e; });
    // Checked before it is dereferenced below.
    ASSERT_TRUE(resized.has_value());
    EXPECT_EQ(resized->width, 400.0f);
    EXPECT_EQ(resized->height, 300.0f);
}

TEST_F(WindowPluginTest, ClosingTheWindowEndsTheRunWithSuccess) {
    // The fixture's own update ran before this system was added, so the count starts with the
    // first frame of run().
    int frames = 0;
    app_.add_systems(engine::Update, [&frames]() {
        // Frame 3 has polled its events before Update pushes the quit, so frame 4 is the one that
        // reads it. Update still runs in that frame, which makes the final count 4.
        if (++frames == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const engine::AppExit exit = app_.run();
    EXPECT_TRUE(exit.is_success());
    EXPECT_EQ(frames, 4) << "the close is polled in the frame after it was pushed";
    EXPECT_EQ(count_events<engine::WindowCloseRequested>(), 1u);
}

// Does not use the fixture, whose constructor would open a window before the driver name is
// replaced.
TEST(WindowPluginFailure, UnopenableWindowFailsTheAppWithAClearError) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied into a string, since the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string message;
    const int status = engine::run_main([&message] {
        App app;
        try {
            // Opening fails here, while the plugin is being added, so app.run() is not reached.
            app.add_plugins(small_window());
        } catch (const std::exception& error) {
            message = error.what();
            // Thrown on after the message is noted, because run_main has to see the exception to
            // turn it into the exit status.
            throw;
        }
        return app.run();
    });
    // An unset variable is removed again and not set to an empty string, and this happens before
    // the checks so that later tests find the environment as it was.
    if (previous != nullptr) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_EQ(status, engine::kPanicExitStatus);
    EXPECT_NE(message.find("could not be opened"), std::string::npos) << message;
}

}  // namespace
