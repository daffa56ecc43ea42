// A headless app for the interface screens: the interface in a 1280 x 720 window, the theme's
// button systems with their sounds present, the title and pause screens, and a pointer.
#pragma once

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"

#include "src/screens/pause.hpp"
#include "src/screens/screen.hpp"
#include "src/screens/title.hpp"
#include "src/theme/assets.hpp"
#include "src/theme/systems/plugin.hpp"
#include "tests/common/headless_app.hpp"
#include "tests/common/headless_ui.hpp"

namespace screens_test {

using spirewalk::screens::Screen;

class ScreenApp {
  public:
    explicit ScreenApp(Screen first) {
        test_support::add_headless_clock(app);
        test_support::add_headless_ui(app);
        app.add_plugins(spirewalk::theme::systems::plugin);
        app.insert_resource(spirewalk::theme::assets::InteractionAssets{hover, press});
        app.insert_state(first);
        app.enable_state_scoped_entities<Screen>();
        app.add_plugins(spirewalk::screens::title::plugin, spirewalk::screens::pause::plugin);
        // Enters the first screen and lays it out.
        app.update();
    }

    engine::World& world() { return app.world(); }
    Screen screen() { return world().resource<engine::State<Screen>>().value; }
    std::optional<Screen> requested() {
        return world().resource<engine::NextState<Screen>>().pending;
    }
    void go(Screen screen) {
        world().resource_mut<engine::NextState<Screen>>().write().set(screen);
        app.update();
    }

    engine::Entity button(std::string_view text) {
        const std::optional<engine::Entity> found = test_support::find_button(world(), text);
        EXPECT_TRUE(found) << "no button " << text;
        return found.value_or(engine::Entity{});
    }
    // Hovers, presses and releases the button; the press acts in the second of the frames.
    void click(std::string_view text) {
        test_support::click(app, test_support::centre(world(), button(text)));
    }
    void press_escape() {
        test_support::keys(app).press(engine::KeyCode::Escape);
        app.update();
        test_support::keys(app).release(engine::KeyCode::Escape);
        test_support::keys(app).clear_just();
    }
    // Root entities scoped to `screen`.
    std::size_t roots(Screen screen) {
        std::size_t count = 0;
        for (const auto& scope : world().query<engine::StateScoped<Screen>>()) {
            count += scope.state == screen ? 1u : 0u;
        }
        return count;
    }

    const engine::Handle<engine::AudioSource> hover =
        engine::Handle<engine::AudioSource>::weak_from_id(
            engine::AssetId<engine::AudioSource>{1u, 0u});
    const engine::Handle<engine::AudioSource> press =
        engine::Handle<engine::AudioSource>::weak_from_id(
            engine::AssetId<engine::AudioSource>{2u, 0u});
    engine::App app;
};

}  // namespace screens_test
