// Spawning through a batch (and World::spawn, which shares its path) must leave the world
// exactly as inserting the same components one by one does: values, defaults, ticks, ids.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/ecs.hpp"

#include "tests/engine/ecs/required_types.hpp"

using namespace engine;

namespace {

using required_types::Speed;
using required_types::Target;
using required_types::Walker;

// Needs Speed both directly and through Walker.
struct Leader {
    using required = Require<Walker, Speed>;
};
// An enumeration has no room for a nested "required" alias, so its requirement is given by the
// RequiredComponents specialization below instead.
enum class Mode : unsigned char { Idle, Busy };
struct Label {
    std::string text;
};

}  // namespace

// This stands between the two anonymous namespaces because a specialization has to be declared in
// a scope that encloses the engine template. It also has to come before the first spawn or insert
// of a Mode, or that use would already have fixed the unspecialized answer.
template <>
struct engine::RequiredComponents<Mode> {
    using type = Require<Label>;
};

namespace {

// What an entity holds of the test's types, with the ticks of each value.
struct Snapshot {
    // The pointers lead into the world's own storage and null means the entity lacks the
    // component. A snapshot is therefore good only while its world lives and nothing moves or
    // removes the values.
    const Speed* speed = nullptr;
    const Target* target = nullptr;
    // Walker and Leader carry no data, so presence is all there is to compare.
    bool walker = false;
    bool leader = false;
    const Mode* mode = nullptr;
    const Label* label = nullptr;
    std::vector<ComponentTicks> ticks;
};

Snapshot snapshot(World& world, Entity e) {
    Snapshot s;
    s.speed = world.get<Speed>(e);
    s.target = world.get<Target>(e);
    s.walker = world.has<Walker>(e);
    s.leader = world.has<Leader>(e);
    s.mode = world.get<Mode>(e);
    s.label = world.get<Label>(e);
    // The order of this list fixes what each index in ticks means: 0 is Speed, 1 Target, 2 Walker,
    // 3 Leader, 4 Mode, 5 Label. A failure message in expect_same prints that index.
    for (const ComponentTicks* t :
         {world.component_ticks<Speed>(e), world.component_ticks<Target>(e),
          world.component_ticks<Walker>(e), world.component_ticks<Leader>(e),
          world.component_ticks<Mode>(e), world.component_ticks<Label>(e)}) {
        // An absent component still takes a slot, filled with default ticks, so both snapshots
        // line up index by index.
        s.ticks.push_back(t == nullptr ? ComponentTicks{} : *t);
    }
    return s;
}

// Presence is asserted before each value is read: once both sides agree, the null check on fast
// also covers the dereference of slow. A failing ASSERT leaves only this helper, so the calling
// test goes on to its next shape.
void expect_same(const Snapshot& fast, const Snapshot& slow) {
    ASSERT_EQ(fast.speed != nullptr, slow.speed != nullptr);
    if (fast.speed != nullptr) {
        EXPECT_EQ(fast.speed->value, slow.speed->value);
    }
    ASSERT_EQ(fast.target != nullptr, slow.target != nullptr);
    if (fast.target != nullptr) {
        EXPECT_EQ(fast.target->tile, slow.target->tile);
    }
    EXPECT_EQ(fast.walker, slow.walker);
    EXPECT_EQ(fast.leader, slow.leader);
    ASSERT_EQ(fast.mode != nullptr, slow.mode != nullptr);
    if (fast.mode != nullptr) {
        EXPECT_EQ(*fast.mode, *slow.mode);
    }
    ASSERT_EQ(fast.label != nullptr, slow.label != nullptr);
    if (fast.label != nullptr) {
        EXPECT_EQ(fast.label->text, slow.label->text);
    }
    ASSERT_EQ(fast.ticks.size(), slow.ticks.size());
    for (std::size_t i = 0; i < fast.ticks.size(); ++i) {
        EXPECT_EQ(fast.ticks[i].added, slow.ticks[i].added) << i;
        EXPECT_EQ(fast.ticks[i].changed, slow.ticks[i].changed) << i;
    }
}

// One way of building an entity, written twice. Both functions must pass the same components in
// the same order, or the comparison says nothing about the two paths.
struct Shape {
    const char* name;
    // Spawns through World::spawn / a batch, and through spawn_empty + insert.
    std::function<Entity(World&)> fast;
    std::function<Entity(World&)> slow;
};

}  // namespace

TEST(SpawnBatch, MatchesInsertingOneByOne) {
    // The cases vary where an explicit value stands relative to the component that requires it,
    // and how deep the requirement lies. In the transitive case Leader asks for Speed directly and
    // again through Walker, yet the result must match a single insert of Leader.
    const std::vector<Shape> shapes = {
        {"required defaults", [](World& w) { return w.spawn(Walker{}); },
         [](World& w) {
             const Entity e = w.spawn_empty();
             w.insert(e, Walker{});
             return e;
         }},
        {"explicit after", [](World& w) { return w.spawn(Walker{}, Speed{250.0f}); },
         [](World& w) {
             const Entity e = w.spawn_empty();
             w.insert(e, Walker{}, Speed{250.0f});
             return e;
         }},
        {"explicit before",
         [](World& w) { return w.spawn_batch<Speed, Walker>().spawn(Speed{7.0f}, Walker{}); },
         [](World& w) {
             const Entity e = w.spawn_empty();
             w.insert(e, Speed{7.0f}, Walker{});
             return e;
         }},
        {"transitive, shared requirement",
         [](World& w) { return w.spawn_batch<Leader>().spawn(Leader{}); },
         [](World& w) {
             const Entity e = w.spawn_empty();
             w.insert(e, Leader{});
             return e;
         }},
        {"enumeration with requirements", [](World& w) { return w.spawn(Mode::Busy, Target{3}); },
         [](World& w) {
             const Entity e = w.spawn_empty();
             w.insert(e, Mode::Busy, Target{3});
             return e;
         }},
        {"explicit value of a transitive default",
         [](World& w) { return w.spawn(Leader{}, Target{9}); },
         [](World& w) {
             const Entity e = w.spawn_empty();
             w.insert(e, Leader{}, Target{9});
             return e;
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        World fast_world;
        World slow_world;
        // Both worlds move off their starting tick first. A path that left a value with starting
        // ticks rather than the current one would then differ from the other path.
        for (World* w : {&fast_world, &slow_world}) {
            w->increment_change_tick();
            w->increment_change_tick();
        }
        const Entity fast = shape.fast(fast_world);
        const Entity slow = shape.slow(slow_world);
        // Each shape gets two new worlds with the same history, so the ids can be compared
        // directly.
        EXPECT_EQ(fast, slow);
        expect_same(snapshot(fast_world, fast), snapshot(slow_world, slow));
    }
}

TEST(SpawnBatch, ReusesFreedIdsAndStampsTheCurrentTick) {
    World world;
    // This entity stays alive throughout, with a Speed that differs from the default, to show that
    // later spawns leave its value alone.
    const Entity before = world.spawn(Walker{}, Speed{1.0f});
    const Entity loose = world.spawn(Label{"gone"}, Mode::Idle);
    ASSERT_TRUE(world.despawn(loose));

    // The batch is kept across the tick increment below, so it has to stamp each spawn with the
    // tick of that moment and not the one at which it was made.
    auto batch = world.spawn_batch<Walker, Label>();
    const Tick first_tick = world.change_tick();
    const Entity reused = batch.spawn(Walker{}, Label{"back"});
    world.increment_change_tick();
    const Entity fresh = batch.spawn(Walker{}, Label{"new"});

    // The freed index is used again, but the handle as a whole must differ so that the old one
    // does not refer to the new entity.
    EXPECT_EQ(reused.index, loose.index);
    EXPECT_NE(reused, loose);
    // The previous holder of this index had a Mode. It must not show up on the new entity.
    EXPECT_FALSE(world.has<Mode>(reused));
    EXPECT_EQ(world.get<Label>(reused)->text, "back");
    EXPECT_EQ(world.get<Speed>(reused)->value, 100.0f);
    EXPECT_EQ(world.component_ticks<Target>(reused)->added, first_tick);
    EXPECT_EQ(world.component_ticks<Label>(fresh)->added, first_tick + 1);
    EXPECT_EQ(world.component_ticks<Speed>(fresh)->changed, first_tick + 1);
    EXPECT_EQ(world.get<Speed>(before)->value, 1.0f);
    // The three are before, reused and fresh; the despawned entity no longer counts.
    EXPECT_EQ(world.query<Walker>().count(), 3u);
    EXPECT_EQ(world.entity_count(), 3u);
}

TEST(SpawnBatch, RepeatedTypeInOneSpawnKeepsTheLastValue) {
    World world;
    const Entity e = world.spawn(Speed{1.0f}, Speed{2.0f});
    EXPECT_EQ(world.get<Speed>(e)->value, 2.0f);
    // The count guards against storing two Speed values for one entity, which the lookup above
    // would not reveal.
    EXPECT_EQ(world.query<Speed>().count(), 1u);
}

TEST(SpawnBatch, ReservingCoversRequiredComponents) {
    World world;
    const Entity first = world.spawn(Leader{});
    // Reserving comes before the pointers are taken, since making room may itself move the stored
    // values.
    world.reserve<Leader>(1000);
    const Speed* speed = world.get<Speed>(first);
    const Target* target = world.get<Target>(first);
    auto batch = world.spawn_batch<Leader>();
    for (int i = 0; i < 1000; ++i) {
        batch.spawn(Leader{});
    }
    // An unchanged address after 1000 spawns shows that the storage of the required types had room
    // too, although only Leader was named in the reserve call.
    EXPECT_EQ(world.get<Speed>(first), speed);
    EXPECT_EQ(world.get<Target>(first), target);
    // One entity from before plus 1000 from the batch.
    EXPECT_EQ(world.query<Walker>().count(), 1001u);
}
