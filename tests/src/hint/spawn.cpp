// The hint set-up: two hidden images pinned to the bottom-right corner and the inactivity timer,
// all top-level gameplay elements; nothing without the hint images.
#include "src/hint/systems/spawn.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/ecs.hpp"
#include "engine/log/capture.hpp"
#include "engine/render/color.hpp"
#include "engine/time/duration.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "engine/visibility/visibility.hpp"

#include "src/hint/assets.hpp"
#include "src/hint/commands.hpp"
#include "src/hint/components.hpp"
#include "src/screens/gameplay.hpp"

namespace {

using spirewalk::hint::assets::HintAssets;
using spirewalk::hint::components::Hint;
using spirewalk::hint::components::IdleTimer;
using spirewalk::screens::gameplay::GameplayElement;

// Distinct stand-in handles, so the test can tell which image each node shows.
HintAssets stand_in_assets() {
    HintAssets assets;
    // The two ids differ only in 3 and 4, which is enough for the handles to compare unequal. They
    // are weak, and the tests set up no image storage behind them.
    assets.arrows = engine::Handle<engine::Image>::weak_from_id({3u, 1u});
    assets.interaction = engine::Handle<engine::Image>::weak_from_id({4u, 1u});
    return assets;
}

TEST(SpawnHints, SpawnsTwoHiddenImagesAndTheTimerInOrder) {
    engine::World world;
    const HintAssets assets = stand_in_assets();
    // The command depends on this resource, so it goes in first; the other test leaves it out on
    // purpose.
    world.insert_resource(assets);
    spirewalk::hint::spawn_hint_command(world);

    std::vector<engine::Entity> spawned;
    // The checks below take query order as spawn order: index 0 is the movement hint, 1 the
    // interaction hint and 2 the timer.
    for (engine::Entity e : world.query<engine::Entity, engine::With<GameplayElement>>()) {
        spawned.push_back(e);
    }
    // Fatal, since fixed indices up to 2 are used from here on.
    ASSERT_EQ(spawned.size(), 3u);
    for (engine::Entity e : spawned) {
        EXPECT_EQ(world.parent_of(e), std::nullopt);
        EXPECT_TRUE(world.children_of(e).empty());
    }

    // `image` is a reference into `assets`, which must outlive the table.
    struct Expected {
        const char* name;
        Hint hint;
        float bottom;
        const engine::Handle<engine::Image>& image;
    };
    // The bottom offsets differ by 168 - 20 = 148 px, so the interaction image sits above the
    // movement image at the same right offset.
    const Expected images[] = {
        {"Movement hint", Hint::MovementHint, 20.0f, assets.arrows},
        {"Interaction hint", Hint::InteractionHint, 168.0f, assets.interaction}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(images[i].name);
        const engine::Entity e = spawned[i];
        // Each component is asserted to be present before it is dereferenced, so a missing one
        // ends the test instead of crashing it.
        ASSERT_NE(world.get<engine::Name>(e), nullptr);
        EXPECT_EQ(world.get<engine::Name>(e)->value, images[i].name);
        ASSERT_NE(world.get<Hint>(e), nullptr);
        EXPECT_EQ(*world.get<Hint>(e), images[i].hint);
        ASSERT_NE(world.get<engine::Visibility>(e), nullptr);
        EXPECT_EQ(*world.get<engine::Visibility>(e), engine::Visibility::Hidden);
        ASSERT_NE(world.get<engine::ImageNode>(e), nullptr);
        // The expected value comes from the same helper as the set-up, so this shows that the
        // right handle was used, not that the node looks right. The colour is therefore checked
        // separately.
        EXPECT_EQ(*world.get<engine::ImageNode>(e),
                  spirewalk::hint::systems::spawn::hint_image_node(images[i].image));
        EXPECT_EQ(world.get<engine::ImageNode>(e)->color, engine::Color::white());

        // Starting from a default node and comparing the whole value means that a change to any
        // other compared layout field fails too.
        engine::Node expected;
        expected.position_type = engine::PositionType::Absolute;
        expected.right = engine::px(20.0f);
        expected.bottom = engine::px(images[i].bottom);
        ASSERT_NE(world.get<engine::Node>(e), nullptr);
        EXPECT_EQ(*world.get<engine::Node>(e), expected);
        EXPECT_FALSE(world.has<IdleTimer>(e));
    }
    // If both images gave equal nodes, the loop above could not notice swapped handles.
    EXPECT_NE(spirewalk::hint::systems::spawn::hint_image_node(assets.arrows),
              spirewalk::hint::systems::spawn::hint_image_node(assets.interaction));

    const engine::Entity timer_entity = spawned[2];
    // Without a name or a `Hint`, the timer entity stays out of queries that look for the hint
    // images.
    EXPECT_EQ(world.get<engine::Name>(timer_entity), nullptr);
    EXPECT_FALSE(world.has<Hint>(timer_entity));
    const IdleTimer* idle = world.get<IdleTimer>(timer_entity);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->timer.duration(), engine::Duration::from_secs(3));
    EXPECT_EQ(idle->timer.mode(), engine::TimerMode::Once);
    EXPECT_EQ(idle->timer.elapsed(), engine::Duration::ZERO);
    EXPECT_FALSE(idle->timer.paused());
    EXPECT_FALSE(idle->timer.finished());
    // Both flags start false, in step with the two images starting hidden.
    EXPECT_FALSE(idle->movement_hint_visible);
    EXPECT_FALSE(idle->interaction_hint_visible);
}

TEST(SpawnHints, WithoutTheHintImagesNothingIsSpawnedAndTheEngineWarns) {
    // The sink has to exist before the command runs, or the warning would not be captured.
    engine::log::CaptureSink capture;
    engine::World world;
    spirewalk::hint::spawn_hint_command(world);

    EXPECT_EQ((world.query<engine::Entity, engine::With<GameplayElement>>().count()), 0u);
    EXPECT_EQ((world.query<engine::Entity, engine::With<IdleTimer>>().count()), 0u);
    // Fatal, because `front()` needs at least one record.
    ASSERT_EQ(capture.count(engine::log::Level::Warn), 1u);
    const engine::log::Record record = capture.records().front();
    // The target shows that the warning comes from the engine's system runner, not from the hint
    // code.
    EXPECT_EQ(record.target, "engine::ecs::system");
    // Only the system's name is looked for, so the rest of the wording may change freely.
    EXPECT_NE(record.message.find("spirewalk::hint::systems::spawn::spawn_hints"),
              std::string::npos)
        << record.message;
}

}  // namespace
