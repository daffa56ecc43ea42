// The loading screen: its label, and the move to the title screen once every asset collection
// exists, and only then.
#include "src/screens/loading.hpp"

#include <gtest/gtest.h>

#include "engine/ecs/name.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include "src/hint/assets.hpp"
#include "src/player/assets.hpp"
#include "src/theme/assets.hpp"
#include "tests/common/headless_app.hpp"
#include "tests/common/headless_ui.hpp"

namespace {

using spirewalk::hint::assets::HintAssets;
using spirewalk::player::assets::PlayerAssets;
using spirewalk::screens::Screen;
using spirewalk::theme::assets::InteractionAssets;

// Starts on the loading screen, with the title screen's state value to go to.
struct LoadingApp {
    // No frame runs here, so a test can insert asset collections before the loading screen is
    // entered for the first time.
    LoadingApp() {
        test_support::add_headless_clock(app);
        test_support::add_headless_ui(app);
        app.insert_state(Screen::Loading);
        app.enable_state_scoped_entities<Screen>();
        app.add_plugins(spirewalk::screens::loading::plugin);
    }

    engine::World& world() { return app.world(); }
    Screen screen() { return world().resource<engine::State<Screen>>().value; }
    // Holds a value only between the frame that asks for a screen and the next one, which applies
    // the request and clears it.
    std::optional<Screen> requested() {
        return world().resource<engine::NextState<Screen>>().pending;
    }
    // Counts entities scoped to any screen, not just to the loading screen, so zero means that no
    // scoped entity is left at all.
    std::size_t roots() {
        return world().query<engine::Entity, engine::With<engine::StateScoped<Screen>>>().count();
    }

    engine::App app;
};

TEST(LoadingScreen, ShowsLoadingOnANodeOfItsOwnWidth) {
    LoadingApp loading;
    loading.app.update();
    const auto label = test_support::find_text(loading.world(), "Loading...");
    ASSERT_TRUE(label);
    EXPECT_EQ(loading.world().get<engine::Name>(*label)->value, "Label");
    // Comparing with a default node that has one field changed also fails if the label sets any
    // other layout field, such as a fixed width.
    engine::Node centred;
    centred.justify_content = engine::JustifyContent::Center;
    EXPECT_EQ(*loading.world().get<engine::Node>(*label), centred);
    EXPECT_LT(test_support::box(loading.world(), *label).size.x, 500.0f);

    const auto root = loading.world().parent_of(*label);
    ASSERT_TRUE(root);
    EXPECT_EQ(loading.world().get<engine::Name>(*root)->value, "UI Root");
    EXPECT_EQ(loading.world().get<engine::StateScoped<Screen>>(*root)->state, Screen::Loading);
}

TEST(LoadingScreen, MovesOnOnlyOnceAllThreeCollectionsExist) {
    LoadingApp loading;
    loading.app.update();
    EXPECT_FALSE(loading.requested());

    // The collections arrive one per frame, and the request must appear in the very frame that
    // first sees the third.
    loading.app.insert_resource(InteractionAssets{});
    loading.app.update();
    EXPECT_FALSE(loading.requested());
    loading.app.insert_resource(HintAssets{});
    loading.app.update();
    EXPECT_FALSE(loading.requested());
    loading.app.insert_resource(PlayerAssets{});
    loading.app.update();
    EXPECT_EQ(loading.requested(), Screen::Title);

    // The request is applied at the next update, which also despawns the loading screen's root.
    loading.app.update();
    EXPECT_EQ(loading.screen(), Screen::Title);
    EXPECT_EQ(loading.roots(), 0u) << "the loading screen went with its screen";
    // The collections still exist here, so a check that went on running outside the loading screen
    // would ask for the title again.
    loading.app.update();
    EXPECT_FALSE(loading.requested()) << "the title screen is not asked for again";
}

TEST(LoadingScreen, LastsOneFrameWhenEverythingHasLoadedAlready) {
    LoadingApp loading;
    loading.app.insert_resource(PlayerAssets{});
    loading.app.insert_resource(InteractionAssets{});
    loading.app.insert_resource(HintAssets{});
    // One frame both enters the screen and finds all the collections. The root is still spawned,
    // and the change to the title waits for the second frame.
    loading.app.update();
    EXPECT_EQ(loading.screen(), Screen::Loading);
    EXPECT_EQ(loading.roots(), 1u);
    loading.app.update();
    EXPECT_EQ(loading.screen(), Screen::Title);
}

TEST(LoadingScreen, AnyCollectionMissingKeepsItWaiting) {
    struct Case {
        bool player, interaction, hint;
    };
    // Each case leaves out exactly one collection, so ignoring any one of the three would make a
    // case fail.
    for (const Case c :
         {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        // The trace joins the flags in the order player, interaction, hint, so the first case
        // reads "falsetruetrue".
        SCOPED_TRACE(testing::Message() << c.player << c.interaction << c.hint);
        LoadingApp loading;
        if (c.player) {
            loading.app.insert_resource(PlayerAssets{});
        }
        if (c.interaction) {
            loading.app.insert_resource(InteractionAssets{});
        }
        if (c.hint) {
            loading.app.insert_resource(HintAssets{});
        }
        // Two frames are needed: a wrong request would be made in the first and change the screen
        // in the second.
        loading.app.update();
        loading.app.update();
        EXPECT_EQ(loading.screen(), Screen::Loading);
        EXPECT_FALSE(loading.requested());
    }
}

}  // namespace
