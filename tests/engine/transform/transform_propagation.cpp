// World placements from local transforms down the hierarchy, and which of them a frame touches.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/transform/global_transform.hpp"
#include "engine/transform/transform.hpp"
#include "engine/transform/transform_plugin.hpp"

#include "tests/common/forest_edits.hpp"

namespace {

using engine::App;
using engine::Entity;
using engine::GlobalTransform;
using engine::Transform;

// Each test edits the world, calls update() and then checks two things: where the entities ended
// up, and through written_ which placements that update wrote. The second check is what catches
// needless work, since a full recomputation would give the same positions.
class TransformPropagationTest : public ::testing::Test {
  protected:
    TransformPropagationTest() {
        app_.add_plugins(engine::TransformPlugin{});
        // Records which world placements the last update wrote.
        app_.add_systems(engine::Last,
                         [this](engine::Query<Entity, engine::Changed<GlobalTransform>> changed) {
                             // Cleared on every run, so written_ describes the latest update only
                             // and is empty after one that wrote nothing.
                             written_.clear();
                             for (Entity e : changed) {
                                 written_.push_back(e);
                             }
                             // Query order is left out of the comparison: this list and the
                             // expected one are both sorted by index.
                             std::sort(written_.begin(), written_.end(), by_index);
                         });
    }

    // The index alone is enough, because entities alive at the same time have different indices.
    static bool by_index(Entity a, Entity b) { return a.index < b.index; }

    engine::World& world() { return app_.world(); }
    Entity spawn_at(float x, float y, float z) {
        return world().spawn(Transform::from_xyz(x, y, z));
    }
    // The coordinates are relative to the parent. The child exists without a parent until
    // add_child, which goes unnoticed because no update runs in between.
    Entity spawn_child(Entity parent, float x, float y, float z) {
        const Entity child = spawn_at(x, y, z);
        world().add_child(parent, child);
        return child;
    }
    // Reads the placement stored by the last update, so after an edit it is out of date until
    // app_.update() runs.
    glm::vec3 world_position(Entity e) { return world().get<GlobalTransform>(e)->translation(); }
    void move_to(Entity e, float x, float y, float z) {
        // Going through write() counts as a change even when the new value equals the old one, and
        // some tests below rely on this.
        world().get_mut<Transform>(e)->write().translation = {x, y, z};
    }
    // Takes its argument by value, so a braced list can be passed and the caller's vector keeps
    // its order.
    std::vector<Entity> sorted(std::vector<Entity> entities) {
        std::sort(entities.begin(), entities.end(), by_index);
        return entities;
    }

    App app_;
    std::vector<Entity> written_;
};

TEST_F(TransformPropagationTest, TransformBringsItsGlobalTransform) {
    const Entity e = spawn_at(1.0f, 2.0f, 3.0f);
    // The second component is there as soon as the entity is spawned, before any update, but holds
    // the origin until propagation has run.
    ASSERT_NE(world().get<GlobalTransform>(e), nullptr);
    EXPECT_EQ(world_position(e), glm::vec3(0.0f)) << "not placed before propagation";
    app_.update();
    EXPECT_EQ(world_position(e), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(TransformPropagationTest, NestedTransformsCompose) {
    Transform turned = Transform::from_xyz(10.0f, 0.0f, 0.0f);
    turned.rotate_y(glm::radians(90.0f));
    turned.scale = glm::vec3(2.0f);
    const Entity root = world().spawn(turned);
    const Entity child = spawn_child(root, 1.0f, 0.0f, 0.0f);
    const Entity grandchild = spawn_child(child, 0.0f, 1.0f, 0.0f);
    app_.update();
    // A quarter turn about +Y takes +X to -Z; scale 2 doubles the offsets.
    const glm::vec3 at_child = world_position(child);
    EXPECT_NEAR(at_child.x, 10.0f, 1e-5f);
    EXPECT_NEAR(at_child.z, -2.0f, 1e-5f);
    const glm::vec3 at_grandchild = world_position(grandchild);
    EXPECT_NEAR(at_grandchild.y, 2.0f, 1e-5f);
    EXPECT_NEAR(at_grandchild.z, -2.0f, 1e-5f);
    // The outermost parent stands on the left, so a point goes through the grandchild's transform
    // first and the root's last.
    const glm::mat4 expected = turned.compute_matrix() *
                               Transform::from_xyz(1.0f, 0.0f, 0.0f).compute_matrix() *
                               Transform::from_xyz(0.0f, 1.0f, 0.0f).compute_matrix();
    // The whole matrix is compared, since positions alone would not show a wrong rotation or scale
    // on the grandchild.
    const glm::mat4& actual = world().get<GlobalTransform>(grandchild)->compute_matrix();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f);
        }
    }
}

TEST_F(TransformPropagationTest, MovingARootMovesItsSubtreeAndNothingElse) {
    const Entity root = spawn_at(0.0f, 0.0f, 0.0f);
    const Entity child = spawn_child(root, 1.0f, 0.0f, 0.0f);
    const Entity grandchild = spawn_child(child, 1.0f, 0.0f, 0.0f);
    const Entity other = spawn_at(5.0f, 0.0f, 0.0f);
    app_.update();
    EXPECT_EQ(sorted({root, child, grandchild, other}), written_) << "first frame places all";

    move_to(root, 0.0f, 10.0f, 0.0f);
    app_.update();
    // The local x offsets 0 + 1 + 1 give 2, and the root's new height of 10 reaches two levels
    // down.
    EXPECT_EQ(world_position(grandchild), glm::vec3(2.0f, 10.0f, 0.0f));
    EXPECT_EQ(world_position(other), glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(sorted({root, child, grandchild}), written_);

    // Updates once more with no edit: the change marks of the frame before must not count again.
    app_.update();
    EXPECT_TRUE(written_.empty()) << "a frame without changes writes nothing";
}

TEST_F(TransformPropagationTest, ChangeDeepInTheTreeRecomputesOnlyBelowIt) {
    const Entity root = spawn_at(0.0f, 0.0f, 0.0f);
    const Entity a = spawn_child(root, 1.0f, 0.0f, 0.0f);
    const Entity b = spawn_child(root, 0.0f, 1.0f, 0.0f);
    const Entity a1 = spawn_child(a, 0.0f, 0.0f, 1.0f);
    const Entity a1x = spawn_child(a1, 0.0f, 0.0f, 1.0f);
    const Entity a2 = spawn_child(a, 0.0f, 0.0f, -1.0f);
    // Places everything once: a1 at (1, 0, 1), a1x at (1, 0, 2) and a2 at (1, 0, -1). Without this
    // first update every entity would count as new and turn up in written_.
    app_.update();

    move_to(a1, 0.0f, 0.0f, 3.0f);
    app_.update();
    // Neither the ancestors, the sibling a2 nor the other branch b is written. For a1x, z is now 3
    // + 1 = 4.
    EXPECT_EQ(sorted({a1, a1x}), written_);
    EXPECT_EQ(world_position(a1x), glm::vec3(1.0f, 0.0f, 4.0f));
    EXPECT_EQ(world_position(a2), glm::vec3(1.0f, 0.0f, -1.0f));
    EXPECT_EQ(world_position(b), glm::vec3(0.0f, 1.0f, 0.0f));

    // A parent and its descendant changed together: each is computed once, the child with the
    // parent's new placement.
    move_to(a, 2.0f, 0.0f, 0.0f);
    move_to(a1x, 0.0f, 0.0f, 2.0f);
    app_.update();
    EXPECT_EQ(sorted({a, a1, a1x, a2}), written_);
    // x = 2 comes from a, and z = 3 + 2 from a1's earlier move plus the leaf's own new offset.
    // Placing a1x before a would have left x at 1.
    EXPECT_EQ(world_position(a1x), glm::vec3(2.0f, 0.0f, 5.0f));
}

TEST_F(TransformPropagationTest, ReparentingPlacesTheSubtreeUnderTheNewParent) {
    const Entity left = spawn_at(-10.0f, 0.0f, 0.0f);
    const Entity right = spawn_at(10.0f, 0.0f, 0.0f);
    const Entity child = spawn_child(left, 1.0f, 0.0f, 0.0f);
    const Entity grandchild = spawn_child(child, 0.0f, 1.0f, 0.0f);
    app_.update();
    EXPECT_EQ(world_position(grandchild), glm::vec3(-9.0f, 1.0f, 0.0f));

    // The child already has a parent, so this moves the link. No Transform is written: the new
    // link alone has to bring about the recomputation.
    world().add_child(right, child);
    app_.update();
    EXPECT_EQ(world_position(child), glm::vec3(11.0f, 0.0f, 0.0f));
    EXPECT_EQ(world_position(grandchild), glm::vec3(11.0f, 1.0f, 0.0f));
    // Neither the old nor the new parent is written, since only the subtree that changed hands has
    // moved.
    EXPECT_EQ(sorted({child, grandchild}), written_);
}

TEST_F(TransformPropagationTest, ChildThatLosesItsParentBecomesARoot) {
    const Entity parent = spawn_at(0.0f, 5.0f, 0.0f);
    const Entity kept = spawn_child(parent, 1.0f, 0.0f, 0.0f);
    const Entity freed = spawn_child(parent, 2.0f, 0.0f, 0.0f);
    const Entity below = spawn_child(freed, 0.0f, 1.0f, 0.0f);
    app_.update();

    // The local Transform stays as it was and is now read as a world placement, so the entity
    // drops from (2, 5, 0) to (2, 0, 0) and takes its own child along.
    world().remove_parent(freed);
    app_.update();
    EXPECT_EQ(world_position(freed), glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(world_position(below), glm::vec3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(world_position(kept), glm::vec3(1.0f, 5.0f, 0.0f));

    // Despawning the parent alone orphans the last child the same way.
    world().despawn(parent);
    app_.update();
    // The entity outlives its parent and loses the parent's height of 5.
    EXPECT_EQ(world_position(kept), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(TransformPropagationTest, ChildSpawnedUnderAPlacedParentIsPlacedUnderIt) {
    const Entity parent = spawn_at(3.0f, 0.0f, 0.0f);
    app_.update();
    // The parent has not changed since the last update, so the child must be picked up for its own
    // sake, yet placed with the parent's stored placement.
    const Entity child = spawn_child(parent, 0.0f, 0.0f, 1.0f);
    app_.update();
    EXPECT_EQ(world_position(child), glm::vec3(3.0f, 0.0f, 1.0f));
    EXPECT_EQ(sorted({child}), written_) << "the parent itself did not move";
}

TEST_F(TransformPropagationTest, LinksWithoutTransformsStopThePropagation) {
    const Entity root = spawn_at(5.0f, 0.0f, 0.0f);
    const Entity bare = world().spawn_empty();
    world().add_child(root, bare);
    // The link goes on through an entity that has no Transform. The root's 5 does not get past it,
    // so this one ends up at x = 1, not 6.
    const Entity below = spawn_child(bare, 1.0f, 0.0f, 0.0f);
    app_.update();
    EXPECT_EQ(world().get<GlobalTransform>(bare), nullptr);
    // Without a placed parent the entity is placed as a root.
    EXPECT_EQ(world_position(below), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(TransformPropagationTest, RootRewrittenWithTheSameValueLeavesItsSubtreeUntouched) {
    const Entity root = spawn_at(0.0f, 4.0f, 0.0f);
    const Entity child = spawn_child(root, 1.0f, 0.0f, 0.0f);
    const Entity grandchild = spawn_child(child, 0.0f, 1.0f, 0.0f);
    std::vector<Entity> rewritten;
    // Watches the local transforms, while written_ watches the world placements, so the test can
    // tell a write by a game system from a recomputed placement. The list is captured by reference
    // and has to outlive the updates below.
    app_.add_systems(engine::Last,
                     [&rewritten](engine::Query<Entity, engine::Changed<Transform>> q) {
                         rewritten.clear();
                         for (Entity e : q) {
                             rewritten.push_back(e);
                         }
                     });
    app_.update();

    move_to(root, 0.0f, 4.0f, 0.0f);
    app_.update();
    EXPECT_EQ(rewritten, std::vector<Entity>{root}) << "game systems still see the write";
    // The root's own placement is written again, but comes out equal to the stored one, and this
    // cuts the walk off before the child.
    EXPECT_EQ(written_, std::vector<Entity>{root}) << "nothing below an unchanged placement";
    EXPECT_EQ(world_position(grandchild), glm::vec3(1.0f, 5.0f, 0.0f));

    // A child changed under a root rewritten with the same value.
    move_to(root, 0.0f, 4.0f, 0.0f);
    move_to(child, 2.0f, 0.0f, 0.0f);
    app_.update();
    // The root's unchanged placement must not hide the child's change: the child and what is below
    // it are computed, giving 2 + 0 and 4 + 1 for the grandchild.
    EXPECT_EQ(sorted({root, child, grandchild}), written_);
    EXPECT_EQ(world_position(grandchild), glm::vec3(2.0f, 5.0f, 0.0f));
}

TEST_F(TransformPropagationTest, DescendantSpawnedBeforeItsAncestorsSeesTheirNewPlacement) {
    // Storage order puts the leaf first: it must still be computed after the root above it.
    const Entity leaf = spawn_at(0.0f, 0.0f, 1.0f);
    const Entity root = spawn_at(0.0f, 0.0f, 0.0f);
    const Entity middle = spawn_child(root, 1.0f, 0.0f, 0.0f);
    // Linked only after all three were spawned, so the order of storage runs against the order of
    // the hierarchy.
    world().add_child(middle, leaf);
    app_.update();
    EXPECT_EQ(world_position(leaf), glm::vec3(1.0f, 0.0f, 1.0f));

    // Leaf and root both change, and the leaf is written first. Its result needs the root's new
    // height, so computing it with the old placement would leave y at 0.
    move_to(leaf, 0.0f, 0.0f, 2.0f);
    move_to(root, 0.0f, 3.0f, 0.0f);
    app_.update();
    EXPECT_EQ(world_position(middle), glm::vec3(1.0f, 3.0f, 0.0f));
    EXPECT_EQ(world_position(leaf), glm::vec3(1.0f, 3.0f, 2.0f));

    // The root rewritten with the same value stops its own walk at once; the leaf that changed
    // below it is still computed.
    move_to(leaf, 0.0f, 0.0f, 4.0f);
    move_to(root, 0.0f, 3.0f, 0.0f);
    app_.update();
    EXPECT_EQ(world_position(leaf), glm::vec3(1.0f, 3.0f, 4.0f));
}

TEST_F(TransformPropagationTest, ReparentedUnderAnEqualPlacementKeepsItsSubtreeCorrect) {
    const Entity left = spawn_at(2.0f, 0.0f, 0.0f);
    // Stands exactly where the other parent does, so the child's world placement is the same
    // before and after it is moved over.
    const Entity twin = spawn_at(2.0f, 0.0f, 0.0f);
    const Entity child = spawn_child(left, 0.0f, 1.0f, 0.0f);
    const Entity below = spawn_child(child, 0.0f, 0.0f, 1.0f);
    app_.update();

    world().add_child(twin, child);
    // A walk that stops at equal placements may stop here. It still has to take note of the new
    // link, which the moves below bring to light.
    app_.update();
    EXPECT_EQ(world_position(below), glm::vec3(2.0f, 1.0f, 1.0f));
    // From now on it follows its new parent, not the old one.
    move_to(left, -5.0f, 0.0f, 0.0f);
    move_to(twin, 7.0f, 0.0f, 0.0f);
    app_.update();
    // Still following the old parent would give x = -5.
    EXPECT_EQ(world_position(below), glm::vec3(7.0f, 1.0f, 1.0f));
}

TEST_F(TransformPropagationTest, DespawnedChildrenLeaveTheRestPlacedAsTheParentMoves) {
    const Entity root = spawn_at(0.0f, 0.0f, 0.0f);
    const Entity gone = spawn_child(root, 1.0f, 0.0f, 0.0f);
    // The returned entity is not needed: it only gives the removed branch a second level, so that
    // despawn_recursive has something below the child to take along.
    spawn_child(gone, 0.0f, 1.0f, 0.0f);
    const Entity kept = spawn_child(root, 2.0f, 0.0f, 0.0f);
    const Entity dropped = spawn_child(root, 3.0f, 0.0f, 0.0f);
    app_.update();

    world().despawn_recursive(gone);
    // Moves the root in the same frame as the removal, so the walk over its children has to cope
    // with some of them having just gone.
    move_to(root, 0.0f, 10.0f, 0.0f);
    app_.update();
    EXPECT_EQ(world_position(kept), glm::vec3(2.0f, 10.0f, 0.0f));

    // Despawned alone, in the same frame as the parent moves; its slot is reused at once.
    world().despawn(dropped);
    // Spawned after the despawn and without a parent. If it were taken for the child that used its
    // slot before, it would be placed at y = 20.
    const Entity newcomer = spawn_at(0.0f, 0.0f, 5.0f);
    move_to(root, 0.0f, 20.0f, 0.0f);
    app_.update();
    EXPECT_EQ(world_position(kept), glm::vec3(2.0f, 20.0f, 0.0f));
    EXPECT_EQ(world_position(newcomer), glm::vec3(0.0f, 0.0f, 5.0f));
    // Both ways of despawning also take the entity off its parent's list of children.
    EXPECT_EQ(world().children_of(root), std::vector<Entity>{kept});
}

Transform start_with(glm::vec3 translation, glm::quat rotation, glm::vec3 scale) {
    Transform t;
    t.translation = translation;
    t.rotation = rotation;
    t.scale = scale;
    return t;
}

// A slanted axis and unequal scales give matrix products that must be rounded, so a shortcut that
// computes in another order can show up in the exact comparison below.
const glm::quat kStartRotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
const glm::vec3 kStartScale{1.5f, 0.75f, 1.25f};

// A subtree under a parent that changed (by moving only, or turning, or growing) ends up with
// the very same placements as one placed afresh under the parent's final transform.
struct ParentChange {
    // Also becomes the end of the test's name, so it may contain only letters, digits and
    // underscores.
    const char* name;
    Transform final_transform;
};

// GoogleTest finds this overload by the type of its argument. Without it, a failure would print
// the parameter as raw bytes.
void PrintTo(const ParentChange& c, std::ostream* out) {
    *out << c.name;
}

class SubtreeUnderChangedParent : public ::testing::TestWithParam<ParentChange> {};

TEST_P(SubtreeUnderChangedParent, MatchesTheSubtreePlacedAfresh) {
    const Transform start = start_with({0.3f, -1.7f, 2.9f}, kStartRotation, kStartScale);
    const Transform& end = GetParam().final_transform;
    // Builds the same tree in whichever App it is given, so the entities at equal positions of the
    // two returned lists correspond to each other.
    auto build = [](App& app, const Transform& root_transform) {
        app.add_plugins(engine::TransformPlugin{});
        engine::World& world = app.world();
        const Entity root = world.spawn(root_transform);
        std::vector<Entity> below;
        for (int i = 0; i < 6; ++i) {
            // Each child has its own offset and turn: x runs from 0 to 1.85 and the angle from 0
            // to 4.5 radians.
            Transform local = Transform::from_xyz(0.37f * static_cast<float>(i), 0.11f, -1.3f);
            local.rotation =
                glm::angleAxis(0.9f * static_cast<float>(i), glm::vec3(0.0f, 1.0f, 0.0f));
            const Entity child = world.spawn(local);
            // The first three hang from the root and the next three from one of those each: i = 4
            // goes under below[1]. The tree is thus two levels deep, and the parent is always in
            // the list already.
            world.add_child(i < 3 ? root : below[static_cast<std::size_t>(i - 3)], child);
            below.push_back(child);
        }
        return std::pair{root, below};
    };
    App moved;
    // Starts from a tree that has been placed once, since the shortcuts for a changed parent need
    // earlier placements to work from.
    const auto [root, below] = build(moved, start);
    moved.update();
    // Several frames of change, as the floors move: each frame from the last one's placements.
    for (int step = 1; step <= 4; ++step) {
        Transform& t = moved.world().get_mut<Transform>(root)->write();
        // Takes the values 0.25, 0.5, 0.75 and 1.
        const float k = static_cast<float>(step) / 4.0f;
        // Only what the case changes is written: interpolating equal values need not give
        // the same bits back.
        t.translation = glm::mix(start.translation, end.translation, k);
        if (end.rotation != start.rotation) {
            // The last step assigns the target itself, as slerp at k = 1 may differ from it in the
            // last bits, and the comparison at the end is exact.
            t.rotation = step == 4 ? end.rotation : glm::slerp(start.rotation, end.rotation, k);
        }
        if (end.scale != start.scale) {
            t.scale = step == 4 ? end.scale : glm::mix(start.scale, end.scale, k);
        }
        moved.update();
    }
    // Stops the test unless the root has arrived at precisely the final transform. Otherwise the
    // differences below would say nothing about propagation.
    ASSERT_EQ(*moved.world().get<Transform>(root), end);
    App fresh;
    const auto [fresh_root, fresh_below] = build(fresh, end);
    fresh.update();
    for (std::size_t i = 0; i < below.size(); ++i) {
        // An exact comparison, without tolerance: four frames, each built on the one before, must
        // not leave even a rounding error behind.
        EXPECT_EQ(moved.world().get<GlobalTransform>(below[i])->compute_matrix(),
                  fresh.world().get<GlobalTransform>(fresh_below[i])->compute_matrix())
            << "entity " << i;
    }
}

// Parts that a case leaves alone reuse the constants of the start, so they compare equal in the
// test and are not written. The lambda turns the name field into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Changes, SubtreeUnderChangedParent,
    ::testing::Values(
        ParentChange{"moved", start_with({0.3f, -201.7f, 2.9f}, kStartRotation, kStartScale)},
        ParentChange{"turned",
                     start_with({0.3f, -1.7f, 2.9f},
                                glm::angleAxis(2.1f, glm::vec3(0.0f, 0.0f, 1.0f)), kStartScale)},
        ParentChange{"grown", start_with({0.3f, -1.7f, 2.9f}, kStartRotation, glm::vec3(3.0f))}),
    [](const auto& info) { return std::string(info.param.name); });

// Random edits of a forest, frame after frame; after each frame every placement must equal the
// one computed from scratch down the links.
TEST_F(TransformPropagationTest, RandomEditsMatchPlacementsComputedFromScratch) {
    // With a fixed seed the engine gives the same sequence on every run, so a failure comes back
    // at the same frame. The edits and the callbacks draw from this one generator, so adding a
    // draw anywhere changes all that follows.
    std::mt19937 rng(20261229u);
    std::vector<Entity> alive;
    for (int i = 0; i < 40; ++i) {
        // With 40 roots on only seven x positions, many start from equal placements, the case in
        // which stopping early could go wrong.
        alive.push_back(spawn_at(static_cast<float>(i % 7), 0.0f, 0.0f));
    }
    const test_support::ForestEdits edits{
        .change =
            [&](Entity e) {
                // The reference is used right away and not kept, as later edits may spawn or
                // despawn entities.
                Transform& own = world().get_mut<Transform>(e)->write();
                // The elements of a braced list are evaluated from left to right, so x draws
                // before y with every compiler.
                own.translation = {static_cast<float>(rng() % 9), static_cast<float>(rng() % 5),
                                   1.0f};
                // Quarter turns and small whole offsets keep the errors of long parent chains far
                // below the tolerance.
                own.rotation = glm::angleAxis(glm::radians(90.0f * static_cast<float>(rng() % 4)),
                                              glm::vec3(0.0f, 1.0f, 0.0f));
            },
        .rewrite = [&](Entity e) { world().get_mut<Transform>(e)->write(); },
        .spawn_child =
            [&](Entity e) { return spawn_child(e, 0.0f, 1.0f, static_cast<float>(rng() % 3)); },
    };
    // A std::function, because the lambda calls itself by name and needs a type that is known
    // beforehand. It climbs the Parent links up to a root and multiplies on the way back, without
    // using any stored placement.
    std::function<glm::mat4(Entity)> expected = [&](Entity e) {
        const glm::mat4 own = world().get<Transform>(e)->compute_matrix();
        const engine::Parent* p = world().get<engine::Parent>(e);
        // The parent's matrix stands on the left. Every entity here is spawned with a Transform,
        // so the climb meets no gap of the kind that stops propagation.
        return p != nullptr ? expected(p->entity) * own : own;
    };
    for (int frame = 0; frame < 200; ++frame) {
        // The list is passed along with the world because the edits change which entities exist.
        // The loop below looks up components without a check, so only living entities may be left
        // in it.
        test_support::random_forest_edits(world(), alive, rng, edits);
        app_.update();
        // Checks every entity and not just the edited ones, so a placement that was wrongly
        // skipped is caught in the frame in which it goes stale.
        for (const Entity e : alive) {
            const glm::mat4& actual = world().get<GlobalTransform>(e)->compute_matrix();
            const glm::mat4 wanted = expected(e);
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    // Ends the test at the first wrong entry, since later frames would build on it
                    // and bury the frame that matters.
                    ASSERT_NEAR(actual[c][r], wanted[c][r], 1e-4f)
                        << "entity " << e.index << " after frame " << frame;
                }
            }
        }
    }
}

}  // namespace
