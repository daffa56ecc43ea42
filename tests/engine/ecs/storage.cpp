// Component storage bookkeeping under load: many component types in one world, and the dense
// arrays staying consistent through swap-removal.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/ecs.hpp"

using namespace engine;

namespace {

template <int N>
struct Numbered {
    int value = 0;
};

template <int... N>
void insert_numbered(World& world, Entity e, std::integer_sequence<int, N...>) {
    (world.insert(e, Numbered<N>{N * 10}), ...);
}

template <int... N>
bool all_numbered_intact(World& world, Entity e, std::integer_sequence<int, N...>) {
    return ((world.get<Numbered<N>>(e) != nullptr && world.get<Numbered<N>>(e)->value == N * 10 &&
             world.has<Numbered<N>>(e)) &&
            ...);
}

}  // namespace

// Enough types to grow the per-type lookup several times; each must still find its own storage.
TEST(Storage, ManyComponentTypesEachKeepTheirOwnValues) {
    World world;
    const Entity e = world.spawn();
    const Entity other = world.spawn(Numbered<0>{7});
    constexpr auto kTypes = std::make_integer_sequence<int, 40>{};
    insert_numbered(world, e, kTypes);
    EXPECT_TRUE(all_numbered_intact(world, e, kTypes));
    EXPECT_EQ(world.get<Numbered<0>>(other)->value, 7);
    EXPECT_FALSE(world.has<Numbered<39>>(other));
    EXPECT_EQ((world.query<Entity, Numbered<39>>().count()), 1u);
}

// Removing from the middle moves the last value into the hole; every survivor keeps its value.
TEST(Storage, SwapRemovalKeepsEveryOtherEntitysValue) {
    World world;
    std::vector<Entity> entities;
    for (int i = 0; i < 100; ++i) {
        entities.push_back(world.spawn(Numbered<0>{i}));
    }
    for (int i = 0; i < 100; i += 3) {
        world.despawn(entities[static_cast<std::size_t>(i)]);
    }
    for (int i = 1; i < 100; i += 3) {
        world.remove<Numbered<0>>(entities[static_cast<std::size_t>(i)]);
    }
    int seen = 0;
    for (auto [entity, numbered] : world.query<Entity, Numbered<0>>()) {
        EXPECT_EQ(entity, entities[static_cast<std::size_t>(numbered.value)]);
        EXPECT_EQ(numbered.value % 3, 2);
        ++seen;
    }
    EXPECT_EQ(seen, 33);
}

namespace {

// Holds its text on the heap, so that a value destroyed twice, or never, shows under the
// sanitizers.
struct Named {
    std::string text;
};

}  // namespace

// Storages grow a page at a time: values already stored keep their address through any growth,
// and swap-removal across page boundaries keeps every survivor's value.
TEST(Storage, GrowthNeverMovesValuesAndRemovalAcrossPagesKeepsThem) {
    World world;
    std::vector<Entity> entities;
    std::vector<const Named*> addresses;
    for (int i = 0; i < 3000; ++i) {
        entities.push_back(world.spawn(Named{"value number " + std::to_string(i)}));
        addresses.push_back(world.get<Named>(entities.back()));
    }
    world.reserve<Named>(5000);
    for (int i = 0; i < 5000; ++i) {
        world.spawn(Named{"later"});
    }
    for (std::size_t i = 0; i < entities.size(); ++i) {
        EXPECT_EQ(world.get<Named>(entities[i]), addresses[i]);
    }
    for (std::size_t i = 0; i < entities.size(); i += 2) {
        world.remove<Named>(entities[i]);
    }
    for (std::size_t i = 1; i < entities.size(); i += 2) {
        ASSERT_NE(world.get<Named>(entities[i]), nullptr);
        EXPECT_EQ(world.get<Named>(entities[i])->text, "value number " + std::to_string(i));
    }
    EXPECT_EQ(world.query<Named>().count(), 1500u + 5000u);
}

// Entity indices far apart land in different pages of the sparse index; an index in a page no
// value ever touched reads as absent.
TEST(Storage, SparseIndexPagesAnswerForFarApartEntities) {
    World world;
    std::vector<Entity> entities;
    for (int i = 0; i < 20000; ++i) {
        entities.push_back(world.spawn_empty());
    }
    const std::vector<std::size_t> holders = {0, 4095, 4096, 12288, 19999};
    for (std::size_t i : holders) {
        world.insert(entities[i], Numbered<1>{static_cast<int>(i)});
    }
    for (std::size_t i : holders) {
        ASSERT_TRUE(world.has<Numbered<1>>(entities[i]));
        EXPECT_EQ(world.get<Numbered<1>>(entities[i])->value, static_cast<int>(i));
    }
    for (std::size_t i : {1, 4094, 4097, 8192, 16000, 19998}) {
        EXPECT_FALSE(world.has<Numbered<1>>(entities[i]));
    }
    const Entity beyond = world.spawn_empty();
    EXPECT_FALSE(world.has<Numbered<1>>(beyond));
}

// An empty type keeps no values, yet each entity holds it or not on its own.
TEST(Storage, EmptyTypesTrackPresencePerEntity) {
    struct Flag {};
    World world;
    std::vector<Entity> entities;
    for (int i = 0; i < 2500; ++i) {
        entities.push_back(i % 3 == 0 ? world.spawn(Flag{}) : world.spawn_empty());
    }
    for (std::size_t i = 0; i < entities.size(); i += 6) {
        world.remove<Flag>(entities[i]);
    }
    std::size_t expected = 0;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const bool holds = i % 3 == 0 && i % 6 != 0;
        EXPECT_EQ(world.has<Flag>(entities[i]), holds) << i;
        expected += holds ? 1 : 0;
    }
    std::size_t seen = 0;
    for (Entity entity : world.query<Entity, With<Flag>>()) {
        EXPECT_TRUE(world.has<Flag>(entity));
        ++seen;
    }
    EXPECT_EQ(seen, expected);
}
