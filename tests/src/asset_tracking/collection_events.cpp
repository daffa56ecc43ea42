// The game's collections registered as the plugins register them, over real files: each
// collection's handle type is inspectable, a missing file gives exactly one load-failure event,
// and a complete collection is announced loaded with its dependencies once.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_events.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/reflect/app_registry.hpp"

#include "src/asset_tracking.hpp"
#include "src/hint/assets.hpp"
#include "src/player/assets.hpp"
#include "src/theme/assets.hpp"
#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

namespace {

using engine::AssetEvent;
using engine::AssetLoadFailedEvent;
using engine::AudioSource;
using spirewalk::hint::assets::HintAssets;
using spirewalk::player::assets::PlayerAssets;
using spirewalk::theme::assets::InteractionAssets;

// Runs a real app over a temporary asset folder and checks which events come out when a sound
// collection loads or fails. The fixture writes the step sounds, registers the plugins and the
// player collection, and adds a system in `Last` that copies the events of every frame into one
// resource. Tests step frames until a condition holds and then count what was copied, so `build`
// has to come before anything that reads that resource. The last test needs neither files nor
// frames, because it looks only at what registration leaves in the type registry.
struct Seen {
    std::vector<AssetLoadFailedEvent<AudioSource>> sound_failures;
    std::vector<AssetEvent<PlayerAssets>> steps;
};

class CollectionEvents : public ::testing::Test {
  protected:
    // The step sounds in the asset folder, all but `missing`.
    void build(const std::string& missing = "") {
        // The name equal to `missing` is skipped before anything is written, so its file is
        // absent, not empty or broken.
        for (const char* name : {"step1", "step2", "step3", "step4"}) {
            if (name == missing) {
                continue;
            }
            // Both calls take the same 22050 and 1, so change them together.
            testing_media::write_bytes(
                temp.path() / "audio" / "sound_effects" / (std::string(name) + ".ogg"),
                testing_media::encode_ogg(22050, 1,
                                          testing_media::sine(22050, 1, 2205, 440.0f, 0.5f)));
        }
        app.add_plugins(spirewalk::asset_tracking::plugin);
        testing_media::add_media_plugins(app, temp.path());
        spirewalk::asset_tracking::register_asset_resource<PlayerAssets>(
            app, spirewalk::player::assets::load_player_assets);
        // The system below and `seen()` both use this resource, so it has to exist before the
        // first frame.
        app.init_resource<Seen>();
        app.add_systems(
            engine::Last,
            [](engine::EventReader<AssetLoadFailedEvent<AudioSource>> failures,
               engine::EventReader<AssetEvent<PlayerAssets>> steps, engine::ResMut<Seen> seen) {
                // Events are stored by value, so the tests can still read them many frames later.
                for (const auto* failure : failures.read()) {
                    seen.write().sound_failures.push_back(*failure);
                }
                // Every kind of event is kept here; `loaded_announcements` picks out the one kind
                // that matters.
                for (const auto* event : steps.read()) {
                    seen.write().steps.push_back(*event);
                }
            });
    }
    // Frames until `done`, then more, so that a repeated event would show.
    void run_until(const std::function<bool()>& done) {
        // A fatal assertion leaves only this function, so after a timeout the calling test still
        // goes on to its own checks.
        ASSERT_TRUE(testing_media::update_until(app, done));
        // The checks for zero announcements rely on these frames too, since a late one would turn
        // up here.
        for (int i = 0; i < 30; ++i) {
            app.update();
        }
    }
    Seen& seen() { return app.world().resource<Seen>(); }
    std::size_t loaded_announcements() {
        std::size_t n = 0;
        for (const AssetEvent<PlayerAssets>& event : seen().steps) {
            // Other kinds add 0: three stored events with one LoadedWithDependencies among them
            // give 1.
            n += event.kind == AssetEvent<PlayerAssets>::Kind::LoadedWithDependencies ? 1u : 0u;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the folder outlives the app that loads from it.
    testing_media::TempFolder temp;
    engine::App app;
};

TEST_F(CollectionEvents, AMissingStepSoundGivesExactlyOneFailure) {
    build("step3");
    run_until([&] { return !seen().sound_failures.empty(); });
    // Fatal, because the next lines index element 0.
    ASSERT_EQ(seen().sound_failures.size(), 1u);
    // The path is relative to the asset folder, without the temporary directory that `build` put
    // in front of it.
    EXPECT_EQ(seen().sound_failures[0].path, "audio/sound_effects/step3.ogg");
    EXPECT_FALSE(seen().sound_failures[0].error.empty());
    EXPECT_EQ(loaded_announcements(), 0u);
    // The other three sounds exist, yet one failed dependency keeps the whole collection from
    // becoming a resource.
    EXPECT_FALSE(app.world().contains_resource<PlayerAssets>());
}

TEST_F(CollectionEvents, ACompleteCollectionIsAnnouncedOnce) {
    build();
    // Waiting for the resource and not for the event keeps the count below an independent check.
    run_until([&] { return app.world().contains_resource<PlayerAssets>(); });
    EXPECT_EQ(loaded_announcements(), 1u);
    EXPECT_TRUE(seen().sound_failures.empty());
}

TEST(CollectionHandles, EachCollectionsHandleIsInspectable) {
    testing_media::TempFolder temp;
    engine::App app;
    app.add_plugins(spirewalk::asset_tracking::plugin);
    testing_media::add_media_plugins(app, temp.path());
    spirewalk::asset_tracking::register_asset_resource<InteractionAssets>(
        app, spirewalk::theme::assets::load_interaction_assets);
    spirewalk::asset_tracking::register_asset_resource<PlayerAssets>(
        app, spirewalk::player::assets::load_player_assets);
    spirewalk::asset_tracking::register_asset_resource<HintAssets>(
        app, spirewalk::hint::assets::load_hint_assets);

    const auto registry = app.world().resource<engine::AppTypeRegistry>().read();
    const std::vector<std::pair<const engine::TypeRegistration*, std::string>> handles{
        {registry->get<engine::Handle<InteractionAssets>>(),
         "engine::Handle<spirewalk::theme::assets::InteractionAssets>"},
        {registry->get<engine::Handle<PlayerAssets>>(),
         "engine::Handle<spirewalk::player::assets::PlayerAssets>"},
        {registry->get<engine::Handle<HintAssets>>(),
         "engine::Handle<spirewalk::hint::assets::HintAssets>"},
    };
    for (const auto& [registration, path] : handles) {
        // Null means the handle type was not registered; stopping here protects the dereference
        // below.
        ASSERT_NE(registration, nullptr) << path;
        EXPECT_EQ(registration->type_path(), path);
    }
}

}  // namespace
