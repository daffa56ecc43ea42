// The retained instances' bookkeeping: batches stay packed, only the slots that changed are
// marked for upload, and the bounds follow the instances.
#include "engine/render/retained_instances.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/transform/transform.hpp"

namespace {

using engine::Aabb;
using engine::RetainedInstances;

// Two different root keys: the same mesh and material placed under each ends up in separate
// batches and groups.
constexpr std::uint64_t kRootA = 100;
constexpr std::uint64_t kRootB = 200;
// Reaches 1 to each side of the origin, so an instance at x covers x - 1 to x + 1, and the
// fixture's five at 0 to 4 cover -1 to 5.
const Aabb kUnitBox{glm::vec3(-1.0f), glm::vec3(1.0f)};

glm::mat4 at(float x) {
    return engine::Transform::from_xyz(x, 0.0f, 0.0f).compute_matrix();
}

// Ignores the id and has bounds for every mesh. Tests in which a mesh has no box yet, or a
// different one, pass finish() their own function.
std::optional<Aabb> unit_bounds(engine::RenderAssetId) {
    return kUnitBox;
}

// An entry whose id is 0 is a freed one that waits to be reused, so it is skipped. The result
// refers to the scene's own batch, which lets a test read it or clear its marks in place.
engine::InstanceBatch& only_batch(RetainedInstances& scene) {
    engine::InstanceBatch* found = nullptr;
    for (engine::InstanceBatch& batch : scene.batches()) {
        if (batch.id != 0) {
            EXPECT_EQ(found, nullptr) << "more than one batch";
            found = &batch;
        }
    }
    EXPECT_NE(found, nullptr);
    return *found;
}

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

// Ranges are half-open: {2, 3} is slot 2 alone, and an empty list means that there is nothing to
// upload.
Ranges dirty_ranges(engine::InstanceBatch& batch) {
    Ranges ranges;
    batch.for_each_dirty_range(
        [&](std::size_t begin, std::size_t end) { ranges.emplace_back(begin, end); });
    return ranges;
}

class RetainedInstancesTest : public ::testing::Test {
  protected:
    // Five instances of one (mesh, material) under one root, at x = 0..4, uploaded.
    RetainedInstancesTest() {
        // The arguments are entity, mesh, material, root and matrix. Slots fill in the order of
        // placing, so entity e starts out in slot e, and the tests below count on that.
        for (std::uint32_t e = 0; e < 5; ++e) {
            scene.place(e, 1, 2, kRootA, at(static_cast<float>(e)));
        }
        scene.finish(unit_bounds);
        // Placing marks the new slots dirty. Clearing the marks here means that each test sees
        // only those it causes itself.
        upload_all();
    }

    void upload_all() {
        for (engine::InstanceBatch& batch : scene.batches()) {
            batch.clear_dirty();
        }
    }

    RetainedInstances scene;
};

TEST_F(RetainedInstancesTest, PlacingTheSameMatrixAgainMarksNothing) {
    for (std::uint32_t e = 0; e < 5; ++e) {
        scene.place(e, 1, 2, kRootA, at(static_cast<float>(e)));
    }
    // No finish() is needed first: place() compares the new matrix with the stored one and marks
    // the slot as it goes.
    EXPECT_FALSE(only_batch(scene).is_dirty());
}

TEST_F(RetainedInstancesTest, MovingOneInstanceMarksOnlyItsSlotAndMovesTheBounds) {
    scene.place(2, 1, 2, kRootA, at(10.0f));
    scene.finish(unit_bounds);
    engine::InstanceBatch& batch = only_batch(scene);
    EXPECT_EQ(dirty_ranges(batch), (Ranges{{2, 3}}));
    // The matrix is stored by rows, so the x translation is the w of row 0, where glm keeps it in
    // column 3.
    EXPECT_EQ(batch.instances[2].rows[0].w, 10.0f);
    // The instances are now at 0, 1, 3, 4 and 10, so x runs from 0 - 1 to 10 + 1. The group holds
    // this one batch and must have the same box.
    EXPECT_EQ(batch.bounds, (Aabb{{-1.0f, -1.0f, -1.0f}, {11.0f, 1.0f, 1.0f}}));
    EXPECT_EQ(scene.groups()[batch.group].bounds, batch.bounds);
}

// Removing fills the hole with the last instance: the batch stays packed, and the moved
// instance's slot is the only one to upload.
TEST_F(RetainedInstancesTest, RemovingKeepsTheBatchPackedAndMarksTheFilledSlot) {
    scene.remove(1);
    scene.finish(unit_bounds);
    engine::InstanceBatch& batch = only_batch(scene);
    ASSERT_EQ(batch.instances.size(), 4u);
    // Owners run parallel to the instances: slot 1 now names entity 4 and holds its matrix, with x
    // = 4. If only one of the two were moved, later calls for entity 4 would write to the wrong
    // slot.
    EXPECT_EQ(batch.owners, (std::vector<std::uint32_t>{0, 4, 2, 3}));
    EXPECT_EQ(batch.instances[1].rows[0].w, 4.0f);
    EXPECT_EQ(dirty_ranges(batch), (Ranges{{1, 2}}));
    EXPECT_FALSE(scene.contains(1));
    EXPECT_EQ(scene.instance_count(), 4u);

    // The instance that moved into the hole is still found by its entity.
    scene.place(4, 1, 2, kRootA, at(30.0f));
    EXPECT_EQ(only_batch(scene).instances[1].rows[0].w, 30.0f);

    // Removing the last slot leaves nothing to upload.
    upload_all();
    // With owners {0, 4, 2, 3}, entity 3 sits in the last slot, so nothing moves into its place.
    scene.remove(3);
    EXPECT_TRUE(dirty_ranges(only_batch(scene)).empty());
}

// Far-apart slots go up as runs of their own, close ones as one run, and a batch that is
// mostly written goes up whole.
TEST(RetainedInstances, DirtySlotsAreUploadedInRunsOrWhole) {
    RetainedInstances scene;
    for (std::uint32_t e = 0; e < 1000; ++e) {
        // The step is small on purpose: x reaches only 99.9, which keeps all thousand instances in
        // one cell and so in one batch, as only_batch expects.
        scene.place(e, 1, 2, kRootA, at(0.1f * static_cast<float>(e)));
    }
    auto& batch = only_batch(scene);
    EXPECT_EQ(dirty_ranges(batch), (Ranges{{0, 1000}}));
    batch.clear_dirty();

    // Given out of order and with 10 twice, yet the ranges come out ascending and without repeats.
    // Slots 10 and 12 join into {10, 13}, which also uploads the untouched slot 11. The factor
    // 0.11 instead of 0.1 makes each matrix differ from the stored one.
    for (const std::uint32_t e : {900u, 10u, 12u, 500u, 10u}) {
        scene.place(e, 1, 2, kRootA, at(0.11f * static_cast<float>(e)));
    }
    EXPECT_EQ(dirty_ranges(batch), (Ranges{{10, 13}, {500, 501}, {900, 901}}));
    batch.clear_dirty();

    // Every third entity, 0 to 999, is 334 placings. Entity 0 stays at x = 0 and so does not
    // change, which leaves 333 written slots, enough for the batch to give up separate runs.
    for (std::uint32_t e = 0; e < 1000; e += 3) {
        scene.place(e, 1, 2, kRootA, at(0.05f * static_cast<float>(e)));
    }
    EXPECT_TRUE(batch.all_dirty);
    EXPECT_EQ(dirty_ranges(batch), (Ranges{{0, 1000}}));
}

TEST_F(RetainedInstancesTest, InstancesUnderAnotherRootOrWithAnotherMaterialGetTheirOwnBatch) {
    scene.place(7, 1, 2, kRootB, at(50.0f));
    scene.place(8, 1, 3, kRootA, at(0.0f));
    // Moving an instance to another root takes it out of its old batch.
    scene.place(0, 1, 2, kRootB, at(51.0f));
    scene.finish(unit_bounds);
    std::size_t live = 0;
    for (const engine::InstanceBatch& batch : scene.batches()) {
        if (batch.id == 0) {
            continue;
        }
        ++live;
        const std::uint64_t root = scene.groups()[batch.group].root;
        if (batch.material == 3) {
            EXPECT_EQ(root, kRootA);
            EXPECT_EQ(batch.instances.size(), 1u);
        } else if (root == kRootB) {
            // Entity 7 opened the batch and 0 joined it later, hence the order. Their boxes at 50
            // and 51 span 49 to 52.
            EXPECT_EQ(batch.owners, (std::vector<std::uint32_t>{7, 0}));
            EXPECT_EQ(batch.bounds, (Aabb{{49.0f, -1.0f, -1.0f}, {52.0f, 1.0f, 1.0f}}));
        } else {
            // The fixture's batch had five instances and lost entity 0 to the other root.
            EXPECT_EQ(batch.instances.size(), 4u);
        }
    }
    EXPECT_EQ(live, 3u);
}

// A subtree spread over space is split into batches by cells, so that its far parts can be
// culled apart; an instance moved into another cell changes batch.
TEST_F(RetainedInstancesTest, InstancesFarApartInOneSubtreeGetBatchesOfTheirOwn) {
    constexpr float kCell = RetainedInstances::kCellSize;
    scene.place(5, 1, 2, kRootA, at(3.0f * kCell));
    scene.place(6, 1, 2, kRootA, at(-0.5f * kCell));
    // Entity 0 lands one unit from entity 5, in the same cell, and so joins its batch instead of
    // opening another.
    scene.place(0, 1, 2, kRootA, at(3.0f * kCell + 1.0f));
    scene.finish(unit_bounds);
    std::vector<std::vector<std::uint32_t>> owners;
    for (const engine::InstanceBatch& batch : scene.batches()) {
        if (batch.id != 0) {
            owners.push_back(batch.owners);
        }
    }
    // The order of the batches is not part of what is checked, so the lists are sorted. Within a
    // list the slot order does count: entity 4 filled the slot that 0 left, which gives {4, 1, 2,
    // 3}.
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::vector<std::uint32_t>>{{4, 1, 2, 3}, {5, 0}, {6}}));
    ASSERT_EQ(scene.groups().size(), 1u);
    // Cells split the batches but not the group: one root keeps one group, whose box joins those
    // of all three batches. Its far end is entity 0 at 3 * kCell + 1, plus 1 for the box.
    EXPECT_EQ(scene.groups()[0].batches.size(), 3u);
    EXPECT_EQ(scene.groups()[0].bounds,
              (Aabb{{-0.5f * kCell - 1.0f, -1.0f, -1.0f}, {3.0f * kCell + 2.0f, 1.0f, 1.0f}}));
}

TEST_F(RetainedInstancesTest, EmptiedBatchesAndGroupsAreReleasedOnceAndTheirEntriesReused) {
    const std::uint64_t old_batch = only_batch(scene).id;
    for (std::uint32_t e = 0; e < 5; ++e) {
        scene.remove(e);
    }
    scene.finish(unit_bounds);
    EXPECT_EQ(scene.take_released_batches(), (std::vector<std::uint64_t>{old_batch}));
    EXPECT_EQ(scene.take_released_groups().size(), 1u);
    // Taking the list also empties it, so each released id is handed out once.
    EXPECT_TRUE(scene.take_released_batches().empty());

    scene.place(3, 1, 2, kRootA, at(0.0f));
    scene.finish(unit_bounds);
    EXPECT_EQ(scene.batches().size(), 1u) << "the freed entry is taken again";
    EXPECT_NE(only_batch(scene).id, old_batch) << "a new batch never reuses a released id";
}

TEST_F(RetainedInstancesTest, ABatchEmptiedAndFilledInOneFrameIsKept) {
    const std::uint64_t id = only_batch(scene).id;
    for (std::uint32_t e = 0; e < 5; ++e) {
        scene.remove(e);
    }
    // The refill comes before finish(), which is where an empty batch is given up. With a finish()
    // in between, the id would have been released.
    scene.place(9, 1, 2, kRootA, at(0.0f));
    scene.finish(unit_bounds);
    EXPECT_EQ(only_batch(scene).id, id);
    EXPECT_TRUE(scene.take_released_batches().empty());
}

TEST_F(RetainedInstancesTest, BoundsWaitForTheMeshAndFollowItsChange) {
    RetainedInstances fresh;
    fresh.place(0, 1, 2, kRootA, at(0.0f));
    // An empty optional stands for a mesh that has no bounds yet. The instance is placed all the
    // same, and only its box stays empty.
    fresh.finish([](engine::RenderAssetId) { return std::optional<Aabb>{}; });
    EXPECT_TRUE(only_batch(fresh).bounds.is_empty()) << "no mesh, nothing to bound";

    // Nothing is placed again here: reporting the mesh and then calling finish() is enough to
    // bring the bounds up to date.
    fresh.mesh_changed(1);
    fresh.finish(unit_bounds);
    EXPECT_EQ(only_batch(fresh).bounds, kUnitBox);

    fresh.mesh_changed(1);
    fresh.finish([](engine::RenderAssetId) {
        return std::optional<Aabb>{{glm::vec3(-2.0f), glm::vec3(2.0f)}};
    });
    EXPECT_EQ(only_batch(fresh).bounds, (Aabb{glm::vec3(-2.0f), glm::vec3(2.0f)}));
}

}  // namespace
