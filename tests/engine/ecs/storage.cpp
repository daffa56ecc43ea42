// Component storage bookkeeping under load: many component types in one world, and the dense
// arrays staying consistent through swap-removal.
#include <utility>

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
