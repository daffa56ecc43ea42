// The player plugin in a headless app loading real files: the step sounds become a resource
// once all four have loaded (and never when one fails), and the marker is inspectable.
#include "src/player/plugin.hpp"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/assets/load_state.hpp"
#include "engine/reflect/reflect.hpp"

#include "src/asset_tracking.hpp"
#include "src/player/assets.hpp"
#include "src/player/components.hpp"
#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

using spirewalk::asset_tracking::ResourceHandles;
using spirewalk::player::assets::PlayerAssets;
using spirewalk::player::components::CurrentPosition;
using spirewalk::player::components::MovementSpeed;
using spirewalk::player::components::MovementTarget;
using spirewalk::player::components::Player;

namespace {

// The same relative path serves twice: build() appends it to the temp folder to write the file,
// and the resource test passes it to the asset server. Numbers start at 1, so step_path(3) is
// "audio/sound_effects/step3.ogg".
std::string step_path(int number) {
    return "audio/sound_effects/step" + std::to_string(number) + ".ogg";
}

// The four step files on disk (`broken` written as `broken_bytes`, or left out when those are
// empty), then the tracking plugin, the engine's media plugins and the player plugin.
class PlayerPlugin : public ::testing::Test {
  protected:
    // `broken` counts from 1, and the default 0 matches no number in the loop, so all four files
    // are written intact. The files are on disk before a plugin is added, so a load started while
    // plugins are added finds the folder in its final state.
    void build(int broken = 0, const std::vector<std::uint8_t>& broken_bytes = {}) {
        for (int number = 1; number <= 4; ++number) {
            if (number != broken) {
                // A generated Ogg tone rather than arbitrary bytes, because the tests expect the
                // intact steps to reach Loaded.
                testing_media::write_bytes(
                    temp.path() / step_path(number),
                    testing_media::encode_ogg(22050, 1,
                                              testing_media::sine(22050, 1, 2205, 440.0f, 0.5f)));
            } else if (!broken_bytes.empty()) {
                // With empty bytes neither branch writes, which is how a case asks for a missing
                // file.
                testing_media::write_bytes(temp.path() / step_path(number), broken_bytes);
            }
        }
        app.add_plugins(spirewalk::asset_tracking::plugin);
        testing_media::add_media_plugins(app, temp.path());
        app.add_plugins(spirewalk::player::plugin);
    }

    // The collection as registered, before it is a resource.
    const PlayerAssets& registered() {
        const auto& waiting = app.world().resource<ResourceHandles>().waiting;
        EXPECT_EQ(waiting.size(), 1u);
        // The waiting list holds untyped handles, so the id is turned back into a PlayerAssets id
        // before the lookup in that type's own store.
        const auto id = waiting.front().first.id().typed<PlayerAssets>();
        const PlayerAssets* collection =
            app.world().resource<engine::Assets<PlayerAssets>>().get(*id);
        EXPECT_NE(collection, nullptr);
        return *collection;
    }
    engine::LoadState state_of(const engine::Handle<engine::AudioSource>& handle) {
        return app.world().resource<engine::AssetServer>().load_state(handle.untyped_id());
    }

    // Declared before `app` so that it is destroyed after it: the folder the app loads from
    // outlives the app.
    testing_media::TempFolder temp;
    engine::App app;
};

// One way for a load to fail: `step` is the number in the file name, from 1 to 4, and empty
// `bytes` mean that the file does not exist.
struct BrokenStep {
    std::string name;
    int step;
    std::vector<std::uint8_t> bytes;

    // GoogleTest finds this by argument lookup and prints the case's name instead of a dump of its
    // bytes.
    friend void PrintTo(const BrokenStep& c, std::ostream* os) { *os << c.name; }
};

class PlayerPluginBrokenStep : public PlayerPlugin,
                               public ::testing::WithParamInterface<BrokenStep> {};

}  // namespace

TEST_F(PlayerPlugin, TheStepSoundsBecomeAResourceInOrder) {
    build();
    ASSERT_TRUE(testing_media::update_until(
        app, [&] { return app.world().contains_resource<PlayerAssets>(); }));

    const PlayerAssets& assets = app.world().resource<PlayerAssets>();
    // Guards the indexing below, which reads steps[0] to steps[3].
    ASSERT_EQ(assets.steps.size(), 4u);
    engine::AssetServer& server = app.world().resource<engine::AssetServer>();
    // Equal handles show both the content and the order: step3.ogg has to be at steps[2], so two
    // swapped sounds would fail here.
    for (int number = 1; number <= 4; ++number) {
        // Loading a path again gives the asset already loaded from it.
        EXPECT_EQ(assets.steps[number - 1], server.load<engine::AudioSource>(step_path(number)))
            << step_path(number);
    }
    const std::vector<engine::UntypedHandle> dependencies = assets.dependencies();
    ASSERT_EQ(dependencies.size(), 4u);
    // dependencies() has to report the same four assets in the order of `steps`; the ids are
    // compared untyped because its handles carry no asset type.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dependencies[i].id(), assets.steps[i].untyped_id());
    }
}

TEST_P(PlayerPluginBrokenStep, NeverBecomesAResource) {
    const BrokenStep& c = GetParam();
    build(c.step, c.bytes);
    // A copy, since registered() returns a reference into the asset store and the frames run below
    // may change that store.
    const PlayerAssets collection = registered();
    ASSERT_EQ(collection.steps.size(), 4u);

    // Waits until all four files have settled, not just the broken one. In ThirdMissing, i = 2
    // must be Failed and 0, 1 and 3 Loaded. Otherwise the resource could be absent merely because
    // a good file was still loading.
    ASSERT_TRUE(testing_media::update_until(app, [&] {
        for (int i = 0; i < 4; ++i) {
            const engine::LoadState expected =
                i + 1 == c.step ? engine::LoadState::Failed : engine::LoadState::Loaded;
            if (state_of(collection.steps[i]) != expected) {
                return false;
            }
        }
        return true;
    }));
    // Absence cannot be waited for, so ten more frames give the tracking a chance to insert the
    // resource wrongly before the check.
    for (int frame = 0; frame < 10; ++frame) {
        app.update();
    }
    EXPECT_FALSE(app.world().contains_resource<PlayerAssets>());
    // The failed collection is still listed: it was neither turned into a resource nor dropped.
    EXPECT_EQ(app.world().resource<ResourceHandles>().waiting.size(), 1u);
}

// Covers both kinds of failure, a file that cannot be read and one that cannot be decoded, at
// different positions in the list. The lambda makes each name part of the test's name, so names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Files, PlayerPluginBrokenStep,
                         ::testing::Values(BrokenStep{"FirstMissing", 1, {}},
                                           BrokenStep{"ThirdMissing", 3, {}},
                                           BrokenStep{"LastUndecodable", 4, {1, 2, 3, 4, 5, 6}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerPlugin, RegistersThePlayerMarkerForInspection) {
    build();
    const engine::AppTypeRegistry& shared = app.world().resource<engine::AppTypeRegistry>();
    const auto registry = shared.read();
    const engine::TypeRegistration* entry = registry->get<Player>();
    ASSERT_NE(entry, nullptr);
    // Pointers are compared, so the lookups by type, by full path and by short name must all end
    // at one registration.
    EXPECT_EQ(registry->get_with_type_path("spirewalk::player::components::Player"), entry);
    EXPECT_EQ(registry->get_with_short_name("Player"), entry);

    const engine::TypeInfo& info = entry->type_info();
    EXPECT_EQ(info.kind(), engine::ReflectKind::Struct);
    EXPECT_EQ(info.module_path(), "spirewalk::player::components");
    EXPECT_EQ(info.crate_name(), "spirewalk");
    EXPECT_EQ(info.field_count(), 0u);
    EXPECT_EQ(entry->resource(), nullptr);

    // Through the registry alone a tool can give an entity the marker, and with it the
    // marker's required components.
    ASSERT_NE(entry->component(), nullptr);
    // The position is given before the marker and differs from the origin, so the check below can
    // tell a kept value from one overwritten by a required component's default.
    const engine::Entity entity = app.world().spawn(CurrentPosition{{2, -1}});
    // An empty dynamic struct is enough to build the marker, which has no fields.
    ASSERT_TRUE(entry->component()->insert(app.world(), entity,
                                           engine::ReflectRef::of(engine::DynamicStruct{})));
    EXPECT_TRUE(app.world().has<Player>(entity));
    EXPECT_EQ(app.world().get<CurrentPosition>(entity)->position, (gridloom::HexCoord{2, -1}));
    // The entity was spawned with a position only, so its speed and its empty target can only have
    // come with the marker.
    EXPECT_FLOAT_EQ(app.world().get<MovementSpeed>(entity)->speed, 100.0f);
    EXPECT_EQ(app.world().get<MovementTarget>(entity)->target, std::nullopt);
}

TEST(PlayerAssetsPath, NamesTheCollectionInThePlayerModule) {
    EXPECT_EQ(engine::short_type_path<PlayerAssets>(), "PlayerAssets");
    EXPECT_EQ(engine::module_path<PlayerAssets>(), "spirewalk::player::assets");
    EXPECT_EQ(engine::crate_name<PlayerAssets>(), "spirewalk");
    EXPECT_EQ(engine::type_path<PlayerAssets>(), "spirewalk::player::assets::PlayerAssets");
}
