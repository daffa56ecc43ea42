// World behaviour as systems see it: ids, change ticks, required components, commands,
// hierarchy, events and observers.
#include <gtest/gtest.h>

#include "engine/ecs/ecs.hpp"

#include "tests/engine/ecs/required_types.hpp"

using namespace engine;

namespace {

// Plain data used both as a component and, in the resource test, as a resource. Velocity serves
// both uses too.
struct Position {
    float x = 0.0f;
    float y = 0.0f;
};
struct Velocity {
    float x = 0.0f;
    float y = 0.0f;
};
// Has no data, so only its presence on an entity can be tested.
struct Marker {};

// Runs a system and applies its commands, as a schedule's sync point would.
void run(World& world, const std::shared_ptr<System>& system) {
    system->run(world);
    // Until this call, what the system queued has not reached the world; tests therefore check
    // results only after run returns.
    system->commands().apply(world);
}

}  // namespace

TEST(Entity, DespawnedIdIsNeverConfusedWithItsSuccessor) {
    World world;
    const Entity first = world.spawn(Marker{});
    ASSERT_TRUE(world.despawn(first));
    // Reuses the index just freed. The two ids differ only in their generation, which is what
    // makes the old one stale.
    const Entity second = world.spawn(Marker{});
    EXPECT_EQ(first.index, second.index);
    EXPECT_NE(first, second);
    EXPECT_FALSE(world.is_alive(first));
    EXPECT_TRUE(world.is_alive(second));
    EXPECT_FALSE(world.has<Marker>(first));
    // The index is in use again, but the stale id must not despawn the entity that now owns it.
    EXPECT_FALSE(world.despawn(first));
    // The first reuse of a slot prints as v1: index 0 would give "0v1".
    EXPECT_EQ(second.to_string(), std::to_string(second.index) + "v1");
}

TEST(Components, InsertReplacesAndBundlesKeepOrder) {
    World world;
    const Entity e = world.spawn(Position{1, 2}, Velocity{3, 4});
    // The entity already has a Position, so its value is replaced, while the Velocity beside it
    // must stay as it was.
    world.insert(e, Position{5, 6});
    EXPECT_EQ(world.get<Position>(e)->x, 5);
    EXPECT_EQ(world.get<Velocity>(e)->y, 4);
    EXPECT_TRUE(world.remove<Velocity>(e));
    EXPECT_FALSE(world.has<Velocity>(e));
    EXPECT_EQ(world.get<Velocity>(e), nullptr);
}

TEST(Components, ReservedRoomKeepsStoredValuesInPlace) {
    World world;
    const Entity first = world.spawn(Position{1, 2}, Velocity{3, 4});
    world.reserve<Position, Velocity>(1000);
    // The addresses are taken after reserve, so the test covers the spawns that follow and not
    // whether reserve itself moves values.
    const Position* position = world.get<Position>(first);
    const Velocity* velocity = world.get<Velocity>(first);
    for (int i = 0; i < 1000; ++i) {
        world.spawn(Position{float(i), 0}, Velocity{});
    }
    EXPECT_EQ(world.get<Position>(first), position);
    EXPECT_EQ(world.get<Velocity>(first), velocity);
    EXPECT_EQ(position->y, 2);
    EXPECT_EQ(world.query<Position>().count(), 1001u);
}

TEST(Components, ManyTypesEachKeepTheirOwnStorage) {
    // More component types than any lookup shortcut has room for.
    World world;
    const Entity e = world.spawn_empty();
    // The templated lambda exists to name the pack I, 0 to 99; each number makes integral_constant
    // a distinct component type.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (world.insert(e, std::integral_constant<std::size_t, I>{}), ...);
        EXPECT_TRUE((world.has<std::integral_constant<std::size_t, I>>(e) && ...));
        // One entity holds each of the 100 types, so the counts add up to 100 times 1.
        EXPECT_EQ((world.query<std::integral_constant<std::size_t, I>>().count() + ...), 100u);
    }
    (std::make_index_sequence<100>{});
}

// ---- change ticks ----

struct ChangeCounter {
    int changed = 0;
    int added = 0;
};

TEST(ChangeTicks, NeverRunSystemSeesEverythingAsAddedAndChanged) {
    World world;
    world.spawn(Position{});
    world.spawn(Position{});
    ChangeCounter counts;
    auto watcher = make_system(
        [&](Query<Entity, Changed<Position>> changed, Query<Entity, Added<Position>> added) {
            counts.changed = static_cast<int>(changed.count());
            counts.added = static_cast<int>(added.count());
        });
    run(world, watcher);
    EXPECT_EQ(counts.changed, 2);
    EXPECT_EQ(counts.added, 2);
    // Nothing was written between the runs, so both filters, measured from the first run, come up
    // empty.
    run(world, watcher);
    EXPECT_EQ(counts.changed, 0);
    EXPECT_EQ(counts.added, 0);
}

TEST(ChangeTicks, WritingTheSameValueCountsReadingThroughMutDoesNot) {
    World world;
    const Entity a = world.spawn(Position{1, 1});
    const Entity b = world.spawn(Position{2, 2});
    std::vector<Entity> seen;
    auto watcher = make_system([&](Query<Entity, Changed<Position>> changed) {
        // The watcher runs twice; without this, the entities from its first run would still be in
        // the list when it is compared.
        seen.clear();
        for (Entity e : changed) {
            seen.push_back(e);
        }
    });
    run(world, watcher);  // first run sees everything; start clean after it

    auto writer = make_system([&](Query<Entity, Mut<Position>> positions) {
        for (auto [e, p] : positions) {
            if (e == a) {
                // The mark comes from calling write(), not from comparing values, so storing 1
                // over 1 still counts as a change.
                p.write().x = p->x;  // same value, but written
            } else {
                [[maybe_unused]] float read = p->x;  // read only
            }
        }
    });
    run(world, writer);
    run(world, watcher);
    EXPECT_EQ(seen, std::vector<Entity>{a});
    (void)b;
}

TEST(ChangeTicks, CommandsAppliedAfterASystemAreNewToItsNextRun) {
    World world;
    int added = 0;
    auto spawner = make_system([&](Commands commands, Query<Entity, Added<Marker>> fresh) {
        // Counted before this run's own spawn takes effect. The first run finds 0; its marker is
        // added when run applies the commands, and the second run finds that one but not the one
        // it is queueing.
        added = static_cast<int>(fresh.count());
        commands.spawn(Marker{});
    });
    run(world, spawner);
    EXPECT_EQ(added, 0);
    run(world, spawner);
    EXPECT_EQ(added, 1);
}

TEST(ChangeTicks, ResourceWriteMarksAndReadDoesNot) {
    World world;
    world.insert_resource(Position{});
    bool changed = false;
    auto watcher = make_system([&](Res<Position> p) { changed = p.is_changed(); });
    // The resource was inserted before the watcher's first run, so that run reports it as changed.
    run(world, watcher);
    EXPECT_TRUE(changed);
    // Asking for ResMut and reading through it leaves no mark; only write() does.
    auto reader = make_system([](ResMut<Position> p) { [[maybe_unused]] float x = p->x; });
    run(world, reader);
    run(world, watcher);
    EXPECT_FALSE(changed);
    // x is already 0, so this again shows that the call to write() counts and not a new value.
    auto writer = make_system([](ResMut<Position> p) { p.write().x = 0.0f; });
    run(world, writer);
    run(world, watcher);
    EXPECT_TRUE(changed);
}

// ---- required components ----

using required_types::Leader;
using required_types::Speed;
using required_types::Target;
using required_types::Walker;

TEST(RequiredComponents, MissingOnesGetDefaultsExplicitOnesKeepTheirValue) {
    World world;
    // Walker requires Speed and Target, and neither is given, so both are added with their default
    // member values, 100 and -1.
    const Entity plain = world.spawn(Walker{});
    EXPECT_EQ(world.get<Speed>(plain)->value, 100.0f);
    EXPECT_EQ(world.get<Target>(plain)->tile, -1);

    const Entity fast = world.spawn(Walker{}, Speed{250.0f});
    EXPECT_EQ(world.get<Speed>(fast)->value, 250.0f);

    // The explicit Speed comes before the component that requires it here; the order within the
    // bundle must not let the default overwrite 7.
    const Entity given_first = world.spawn(Speed{7.0f}, Walker{});
    EXPECT_EQ(world.get<Speed>(given_first)->value, 7.0f);

    // Leader names only Walker. Speed arrives through Walker's own requirement, so requirements
    // are followed along the chain.
    const Entity transitive = world.spawn(Leader{});
    EXPECT_TRUE(world.has<Walker>(transitive));
    EXPECT_EQ(world.get<Speed>(transitive)->value, 100.0f);
}

// ---- commands and hierarchy ----

TEST(Commands, ApplyInTheOrderQueued) {
    World world;
    Entity spawned;
    auto system = make_system([&](Commands commands) {
        auto e = commands.spawn(Position{1, 0});
        // The id is already usable while the spawn is only queued, which lets the test look the
        // entity up after run.
        spawned = e.id();
        e.insert(Position{2, 0});
        e.remove<Position>();
        // Applied in order, x goes 1, 2, gone, 3. If the removal were applied last, the lookup
        // below would return null.
        e.insert(Position{3, 0});
        commands.insert_resource(Velocity{1, 1});
        // Cancels the insertion queued just before it. Applied the other way round, the resource
        // would remain in the world.
        commands.remove_resource<Velocity>();
    });
    run(world, system);
    ASSERT_NE(world.get<Position>(spawned), nullptr);
    EXPECT_EQ(world.get<Position>(spawned)->x, 3);
    EXPECT_FALSE(world.contains_resource<Velocity>());
}

TEST(Hierarchy, ChildrenKeepOrderAndRecursiveDespawnUnlinksFromParent) {
    World world;
    const Entity root = world.spawn(Marker{});
    Entity middle;
    std::vector<Entity> leaves;
    auto build = make_system([&](Commands commands) {
        // The callback has to run at once, while the commands are being queued, because middle is
        // used as a parent a few lines below in the same system.
        commands.entity(root).with_children([&](ChildBuilder& parent) {
            middle = parent.spawn(Position{}).id();
            parent.spawn(Velocity{});
        });
        commands.entity(middle).with_children([&](ChildBuilder& parent) {
            for (int i = 0; i < 3; ++i) {
                leaves.push_back(parent.spawn(Position{float(i), 0}).id());
            }
        });
    });
    run(world, build);
    ASSERT_EQ(world.children_of(root).size(), 2u);
    EXPECT_EQ(world.children_of(root)[0], middle);
    // Compares the whole list, so the three leaves must keep the order in which they were spawned.
    EXPECT_EQ(world.children_of(middle), leaves);
    EXPECT_EQ(world.parent_of(leaves[1]), middle);

    auto despawn =
        make_system([&](Commands commands) { commands.entity(middle).despawn_recursive(); });
    // Removes middle and its three leaves. Root's list must drop from two children to one, leaving
    // the Velocity child, with no dead id left behind.
    run(world, despawn);
    EXPECT_FALSE(world.is_alive(middle));
    for (Entity leaf : leaves) {
        EXPECT_FALSE(world.is_alive(leaf));
    }
    ASSERT_EQ(world.children_of(root).size(), 1u);
    EXPECT_TRUE(world.is_alive(root));
}

// Linking many children at once leaves the world exactly as linking them one by one: order,
// moves from another parent, re-adding an existing child, and every tick.
TEST(Hierarchy, AddChildrenMatchesAddingEachChildInTurn) {
    // A snapshot of everything the two ways of linking must agree on, copied out because each
    // world ends with its call to link.
    struct Links {
        std::vector<Entity> of_parent;
        std::vector<Entity> of_other;
        bool other_has_children = false;
        std::vector<ComponentTicks> parent_ticks;
        ComponentTicks children_ticks;
    };
    // Each call repeats the same steps in a new world, so entities get the same ids both times and
    // the lists can be compared directly.
    auto link = [](bool bulk) {
        World world;
        const Entity parent = world.spawn(Marker{});
        const Entity other = world.spawn(Marker{});
        const Entity kept = world.spawn_empty();
        const Entity moved = world.spawn_empty();
        const Entity fresh = world.spawn_empty();
        const Entity again = world.spawn_empty();
        world.add_child(parent, kept);
        world.add_child(parent, again);
        world.add_child(other, moved);
        // Separates the setup from the batch, so that links made before it and links written by
        // the batch carry different ticks.
        world.increment_change_tick();
        // One child of each sort: without a parent, already under this parent, under another
        // parent, and again already here. Parent starts with kept and again, so four children at
        // the end means that none is listed twice.
        const std::vector<Entity> batch = {fresh, again, moved, kept};
        if (bulk) {
            world.add_children(parent, batch);
        } else {
            for (Entity child : batch) {
                world.add_child(parent, child);
            }
        }
        Links links;
        links.of_parent = world.children_of(parent);
        links.of_other = world.children_of(other);
        // When its only child moves away, other must lose the Children component altogether and
        // not keep an empty list.
        links.other_has_children = world.has<Children>(other);
        for (Entity child : batch) {
            links.parent_ticks.push_back(*world.component_ticks<Parent>(child));
            EXPECT_EQ(world.parent_of(child), parent);
        }
        links.children_ticks = *world.component_ticks<Children>(parent);
        return links;
    };
    const Links one_by_one = link(false);
    const Links bulk = link(true);
    EXPECT_EQ(bulk.of_parent, one_by_one.of_parent);
    EXPECT_EQ(bulk.of_parent.size(), 4u);
    EXPECT_EQ(bulk.of_other, one_by_one.of_other);
    EXPECT_FALSE(bulk.other_has_children);
    EXPECT_FALSE(one_by_one.other_has_children);
    for (std::size_t i = 0; i < bulk.parent_ticks.size(); ++i) {
        // Both ticks are compared, so a bulk path that added a link afresh where the single path
        // only changed it would show up here.
        EXPECT_EQ(bulk.parent_ticks[i].added, one_by_one.parent_ticks[i].added) << i;
        EXPECT_EQ(bulk.parent_ticks[i].changed, one_by_one.parent_ticks[i].changed) << i;
    }
    EXPECT_EQ(bulk.children_ticks.added, one_by_one.children_ticks.added);
    EXPECT_EQ(bulk.children_ticks.changed, one_by_one.children_ticks.changed);
}

TEST(Hierarchy, AddChildrenStopsAtTheFirstChildItCannotLink) {
    World world;
    const Entity parent = world.spawn(Marker{});
    const Entity first = world.spawn_empty();
    const Entity gone = world.spawn_empty();
    const Entity last = world.spawn_empty();
    world.despawn(gone);
    const std::vector<Entity> with_dead = {first, gone, last};
    // The batch is linked in order and not rolled back on failure: first stays linked, gone
    // throws, and last is never reached.
    EXPECT_THROW(world.add_children(parent, with_dead), std::runtime_error);
    EXPECT_EQ(world.children_of(parent), std::vector<Entity>{first});
    EXPECT_FALSE(world.parent_of(last).has_value());
    const std::vector<Entity> with_itself = {last, parent};
    // An entity cannot be its own child. The call links last before it reaches parent and throws,
    // so the list grows to first and last.
    EXPECT_THROW(world.add_children(parent, with_itself), std::runtime_error);
    EXPECT_EQ(world.children_of(parent), (std::vector<Entity>{first, last}));
    // A dead parent is refused as well, even though the child is alive.
    EXPECT_THROW(world.add_children(gone, std::vector<Entity>{first}), std::runtime_error);
}

// ---- queries ----

TEST(Query, FiltersOptionalHasAndSingle) {
    World world;
    const Entity a = world.spawn(Position{1, 0}, Marker{});
    const Entity b = world.spawn(Position{2, 0}, Velocity{});
    world.spawn(Velocity{});

    int with = 0;
    for (auto [e, p] : world.query<Entity, Position, With<Marker>>()) {
        EXPECT_EQ(e, a);
        EXPECT_EQ(p.x, 1);
        ++with;
    }
    EXPECT_EQ(with, 1);
    EXPECT_EQ((world.query<Position, Without<Marker>>().count()), 1u);
    // Opt and Has report without filtering, so entities lacking either component are visited too.
    // Opt gives a null pointer when the component is absent, Has gives false.
    for (auto [e, vel, marked] : world.query<Entity, Opt<Velocity>, Has<Marker>>()) {
        if (e == a) {
            EXPECT_EQ(vel, nullptr);
            EXPECT_TRUE(marked);
        }
        if (e == b) {
            EXPECT_NE(vel, nullptr);
            EXPECT_FALSE(marked);
        }
    }
    // single gives a value only for exactly one match: one entity has Marker, two have Position
    // and none has Speed.
    EXPECT_TRUE((world.query<Entity, With<Marker>>().single().has_value()));
    EXPECT_FALSE((world.query<Entity, With<Position>>().single().has_value()));
    EXPECT_FALSE((world.query<Entity, With<Speed>>().single().has_value()));
    EXPECT_NE(world.query<Position>().get(b), nullptr);
    // b has a Position but no Marker. Looking up one entity applies the filters as well, so the
    // result is null.
    EXPECT_FALSE((world.query<Position, With<Marker>>().get(b) != nullptr));
}

// ---- events ----

struct Ping {
    int value = 0;
};

TEST(Events, ReadableInTheFrameSentAndTheNextThenGone) {
    World world;
    world.insert_resource(Events<Ping>{});
    std::vector<int> late_reads;
    auto late_reader = make_system([&](EventReader<Ping> reader) {
        late_reads.clear();
        for (const Ping* p : reader.read()) {
            late_reads.push_back(p->value);
        }
    });
    auto first_reader = make_system([&](EventReader<Ping> reader) {
        // Records how many events were read, not their values, so a single 0 means one run that
        // found nothing.
        late_reads.push_back(static_cast<int>(reader.read().size()));
    });
    // Each call ages the events by one frame: an event survives the first update after it was sent
    // and is dropped by the second.
    auto frame_end = [&] { world.resource<Events<Ping>>().update(); };

    world.resource<Events<Ping>>().send({1});
    frame_end();  // the frame it was sent in ends; still readable in the next
    run(world, late_reader);
    EXPECT_EQ(late_reads, std::vector<int>{1});
    run(world, late_reader);  // each reader reads an event at most once
    EXPECT_TRUE(late_reads.empty());

    world.resource<Events<Ping>>().send({2});
    frame_end();
    frame_end();  // advanced twice: gone
    late_reads.clear();
    // This system has never read anything, so finding 0 events means that the event has expired,
    // not that this reader had already consumed it.
    run(world, first_reader);
    EXPECT_EQ(late_reads, std::vector<int>{0});
}

TEST(Events, ReadNextTakesOneEventAndLeavesTheRestUnread) {
    World world;
    world.insert_resource(Events<Ping>{});
    std::vector<int> seen;
    // Takes events one at a time and stops after the first even one.
    auto picky = make_system([&](EventReader<Ping> reader) {
        // read_next returns null once nothing is unread, which ends the loop.
        while (const Ping* p = reader.read_next()) {
            seen.push_back(p->value);
            if (p->value % 2 == 0) {
                // Leaving early must not discard the rest. The first run takes 1 and 2 and stops;
                // the second resumes at 3.
                return;
            }
        }
    });
    // Has to be a reference: sends and updates on a copy would never reach the readers.
    auto& events = world.resource<Events<Ping>>();
    events.send({1});
    events.update();  // 1 now sits in the older buffer, 2 and 3 in the newer one
    events.send({2});
    events.send({3});

    run(world, picky);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    run(world, picky);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    run(world, picky);  // nothing left: no event is read twice
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// ---- observers ----

struct Poke {};

TEST(Observers, TargetedTriggerRunsOnlyThatEntitysObserversAndGlobalOnes) {
    World world;
    std::vector<std::string> log;
    const Entity parent = world.spawn(Marker{});
    Entity child;
    auto build = make_system([&](Commands commands) {
        commands.entity(parent).observe([&](Trigger<Poke>) { log.push_back("parent"); });
        commands.entity(parent).with_children([&](ChildBuilder& b) {
            child = b.spawn(Marker{})
                        .observe([&](Trigger<Poke> t) {
                            log.push_back("child");
                            // child is captured by reference and assigned only when the spawn
                            // chain returns. The observer runs later, at the trigger, when it
                            // already holds the id.
                            EXPECT_EQ(t.target(), child);
                        })
                        .id();
        });
        commands.add_observer([&](Trigger<Poke>) { log.push_back("global"); });
    });
    run(world, build);

    auto poke = make_system([&](Commands commands) { commands.entity(child).trigger(Poke{}); });
    run(world, poke);
    // The global observer runs before the targeted one, and the parent's does not run: a trigger
    // does not travel up the hierarchy.
    EXPECT_EQ(log, (std::vector<std::string>{"global", "child"}));

    log.clear();
    world.despawn(child);
    // Triggering on a dead entity is allowed. Its own observer went with it, so only the global
    // one answers.
    world.trigger(Poke{}, child);
    EXPECT_EQ(log, std::vector<std::string>{"global"});
}

TEST(Observers, ObserverCommandsApplyRightAfterIt) {
    World world;
    const Entity target = world.spawn(Marker{});
    // Registers directly on the world under the event's type and one target, with no queued
    // command in between.
    world.add_observer(typeid(Poke), target, make_system([](Trigger<Poke> t, Commands commands) {
                           commands.entity(t.target()).insert(Position{9, 9});
                       }));
    world.trigger(Poke{}, target);
    // The test applies no commands itself, so the Position can be here only if trigger applied the
    // observer's queue before returning.
    ASSERT_TRUE(world.has<Position>(target));
}
