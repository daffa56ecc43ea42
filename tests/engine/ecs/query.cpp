// Queries against a brute-force answer over a world large enough to span several storage pages:
// whichever term's storage drives the loop, the matches and the fetched values are the same.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/ecs.hpp"

using namespace engine;

namespace {

struct A {
    std::uint32_t index = 0;
};
struct B {
    std::uint32_t index = 0;
};
struct C {};

using Indices = std::set<std::uint32_t>;

template <class Q>
Indices matched_indices(Q&& query) {
    Indices out;
    for (Entity e : query) {
        out.insert(e.index);
    }
    return out;
}

// Entities holding A (2 in 3), B (1 in 5) and C (1 in 7), with every 11th despawned again.
class QueryWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        for (std::uint32_t i = 0; i < 3000; ++i) {
            const Entity e = world.spawn_empty();
            if (i % 3 != 0) {
                world.insert(e, A{e.index});
            }
            if (i % 5 == 0) {
                world.insert(e, B{e.index});
            }
            if (i % 7 == 0) {
                world.insert(e, C{});
            }
            entities.push_back(e);
        }
        for (std::size_t i = 0; i < entities.size(); i += 11) {
            world.despawn(entities[i]);
        }
    }
    Indices expected(const std::function<bool(Entity)>& holds) {
        Indices out;
        for (Entity e : entities) {
            if (world.is_alive(e) && holds(e)) {
                out.insert(e.index);
            }
        }
        return out;
    }
    template <class Q>
    static Indices matched(Q&& query) {
        return matched_indices(std::forward<Q>(query));
    }

    World world;
    std::vector<Entity> entities;
};

TEST_F(QueryWorld, MatchesWhicheverStorageDrives) {
    auto has_a = [&](Entity e) { return world.has<A>(e); };
    auto has_b = [&](Entity e) { return world.has<B>(e); };
    auto has_c = [&](Entity e) { return world.has<C>(e); };
    struct Case {
        std::string name;
        Indices got;
        std::function<bool(Entity)> holds;
    };
    const std::vector<Case> cases = {
        {"A alone", matched(world.query<Entity, With<A>>()), has_a},
        {"C alone", matched(world.query<Entity, With<C>>()), has_c},
        {"A with C", matched(world.query<Entity, With<A>, With<C>>()),
         [&](Entity e) { return has_a(e) && has_c(e); }},
        {"C with A", matched(world.query<Entity, With<C>, With<A>>()),
         [&](Entity e) { return has_a(e) && has_c(e); }},
        {"B without C", matched(world.query<Entity, With<B>, Without<C>>()),
         [&](Entity e) { return has_b(e) && !has_c(e); }},
        {"changed A with B", matched(world.query<Entity, Changed<A>, With<B>>()),
         [&](Entity e) { return has_a(e) && has_b(e); }},
        {"added B alone", matched(world.query<Entity, Added<B>>()), has_b},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, expected(c.holds)) << c.name;
    }
}

TEST_F(QueryWorld, FetchedValuesBelongToTheMatchedEntity) {
    std::size_t seen = 0;
    for (auto [entity, a, b, c] : world.query<Entity, A, Opt<B>, Has<C>>()) {
        EXPECT_EQ(a.index, entity.index);
        EXPECT_EQ(b != nullptr, world.has<B>(entity));
        if (b != nullptr) {
            EXPECT_EQ(b->index, entity.index);
        }
        EXPECT_EQ(c, world.has<C>(entity));
        ++seen;
    }
    EXPECT_EQ(seen, expected([&](Entity e) { return world.has<A>(e); }).size());
    for (auto [entity, b] : world.query<Entity, Mut<B>, With<C>>()) {
        EXPECT_EQ(b->index, entity.index);
    }
}

// Writes and additions after a system's run are what it sees next time, whether the filtered
// storage drives the loop (alone) or is looked up from a smaller one (with C).
TEST_F(QueryWorld, ChangeFiltersSeeOnlyWhatHappenedSinceTheLastRun) {
    Indices changed_alone;
    Indices changed_with_c;
    Indices added_alone;
    Indices added_with_c;
    auto watcher = make_system(
        [&](Query<Entity, Changed<A>> changed, Query<Entity, With<C>, Changed<A>> changed_c,
            Query<Entity, Added<B>> added, Query<Entity, Added<B>, With<C>> added_c) {
            changed_alone = matched(changed);
            changed_with_c = matched(changed_c);
            added_alone = matched(added);
            added_with_c = matched(added_c);
        });
    watcher->run(world);
    Indices written;
    Indices given;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const Entity e = entities[i];
        if (!world.is_alive(e)) {
            continue;
        }
        if (i % 13 == 0 && world.has<A>(e)) {
            world.get_mut<A>(e)->write().index = e.index;
            written.insert(e.index);
        }
        if (i % 17 == 0 && !world.has<B>(e)) {
            world.insert(e, B{e.index});
            given.insert(e.index);
        }
    }
    watcher->run(world);
    auto with_c = [&](const Indices& from) {
        Indices out;
        for (std::uint32_t index : from) {
            if (world.has<C>(world.entity_at(index))) {
                out.insert(index);
            }
        }
        return out;
    };
    EXPECT_EQ(changed_alone, written);
    EXPECT_EQ(changed_with_c, with_c(written));
    EXPECT_EQ(added_alone, given);
    EXPECT_EQ(added_with_c, with_c(given));
    ASSERT_FALSE(with_c(written).empty());
    ASSERT_FALSE(with_c(given).empty());
}

// Storages filled side by side hold the same entities at the same dense positions, so the loop
// reads them by offset; a removal from one of them breaks that order for part of the range. A
// large type keeps few values per page, so chunks are short and many.
struct Large {
    std::uint32_t index = 0;
    char padding[1020] = {};
};

TEST(QueryAlignment, SideBySideStoragesStillMatchTheirOwnEntities) {
    World world;
    std::vector<Entity> entities;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        const Entity e = world.spawn_empty();
        world.insert(e, A{e.index}, B{e.index}, Large{e.index, {}});
        entities.push_back(e);
    }
    for (std::size_t i = 0; i < entities.size(); i += 37) {
        world.remove<B>(entities[i]);  // B's last entity moves into the hole
    }
    for (std::size_t i = 5; i < entities.size(); i += 101) {
        world.remove<A>(entities[i]);
    }
    Indices with_all;
    for (Entity e : entities) {
        if (world.has<A>(e) && world.has<B>(e)) {
            with_all.insert(e.index);
        }
    }

    Indices seen;
    Indices touched;
    auto watcher = make_system([&](Query<Entity, Changed<A>> q) { touched = matched_indices(q); });
    auto writer = make_system([&](Query<Entity, Mut<A>, B, Large> q) {
        for (auto [entity, a, b, large] : q) {
            EXPECT_EQ(a->index, entity.index);
            EXPECT_EQ(b.index, entity.index);
            EXPECT_EQ(large.index, entity.index);
            a.write().index = entity.index;
            seen.insert(entity.index);
        }
    });
    watcher->run(world);
    writer->run(world);
    watcher->run(world);  // sees as changed exactly the values written through Mut
    EXPECT_EQ(seen, with_all);
    EXPECT_EQ(touched, with_all);
}

}  // namespace
