// Inherited visibility through the hierarchy, frame by frame, through the visibility plugin.
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/visibility/visibility.hpp"
#include "engine/visibility/visibility_plugin.hpp"

#include "tests/common/forest_edits.hpp"

namespace {

using engine::Entity;
using engine::InheritedVisibility;
using engine::Visibility;

// Drives a whole App with the visibility plugin and checks the visibility that each entity ends up
// with. A test edits Visibility settings or parent links through the world, runs app_.update(),
// and only then reads InheritedVisibility, since an edit shows in the results after the next
// frame. Two tests also register a system in Last that collects the entities marked as changed in
// that frame. The final test replaces hand-written expectations with a recursive computation over
// the same links.
class VisibilityPropagationTest : public ::testing::Test {
  protected:
    // GoogleTest constructs a new fixture for each test, so no entity or added system carries over
    // from one test to another.
    VisibilityPropagationTest() { app_.add_plugins(engine::VisibilityPlugin{}); }

    engine::World& world() { return app_.world(); }
    Entity spawn_under(Entity parent, Visibility visibility) {
        const Entity child = world().spawn(visibility);
        world().add_child(parent, child);
        return child;
    }
    // The component is dereferenced unchecked, so the entity must be alive and already have a
    // result; the tests call this only after an update.
    bool visible(Entity e) { return world().get<InheritedVisibility>(e)->visible; }
    void set(Entity e, Visibility v) { world().get_mut<Visibility>(e)->set(v); }

    engine::App app_;
};

TEST_F(VisibilityPropagationTest, HiddenParentHidesWhatInheritsAndShowingItAgainRestores) {
    const Entity root = world().spawn(Visibility::Inherited);
    const Entity child = spawn_under(root, Visibility::Inherited);
    const Entity grandchild = spawn_under(child, Visibility::Inherited);
    const Entity shown = spawn_under(child, Visibility::Visible);
    const Entity own_hidden = spawn_under(root, Visibility::Hidden);
    app_.update();
    EXPECT_TRUE(visible(root));
    EXPECT_TRUE(visible(grandchild));
    EXPECT_FALSE(visible(own_hidden));

    set(root, Visibility::Hidden);
    app_.update();
    EXPECT_FALSE(visible(root));
    EXPECT_FALSE(visible(child));
    EXPECT_FALSE(visible(grandchild));
    EXPECT_TRUE(visible(shown)) << "Visible shows whatever the parent";
    EXPECT_FALSE(visible(own_hidden));

    set(root, Visibility::Inherited);
    app_.update();
    EXPECT_TRUE(visible(child));
    EXPECT_TRUE(visible(grandchild));
    EXPECT_FALSE(visible(own_hidden)) << "its own Hidden stays";
}

TEST_F(VisibilityPropagationTest, ChildInheritsFromThePlaceItMovesTo) {
    const Entity hidden_root = world().spawn(Visibility::Hidden);
    const Entity shown_root = world().spawn(Visibility::Inherited);
    const Entity child = spawn_under(shown_root, Visibility::Inherited);
    const Entity below = spawn_under(child, Visibility::Inherited);
    app_.update();
    EXPECT_TRUE(visible(below));

    // The child still has a parent here and is moved by add_child alone. No Visibility is written,
    // so the changed link by itself has to bring new results to the child and to the entity below
    // it.
    world().add_child(hidden_root, child);
    app_.update();
    EXPECT_FALSE(visible(child));
    EXPECT_FALSE(visible(below));

    world().remove_parent(child);
    app_.update();
    EXPECT_TRUE(visible(below)) << "a root that inherits is visible";
}

TEST_F(VisibilityPropagationTest, OnlyRealChangesLeaveAChangeMark) {
    const Entity root = world().spawn(Visibility::Inherited);
    const Entity child = spawn_under(root, Visibility::Inherited);
    std::vector<Entity> changed;
    // The list is cleared on every run, so it holds one frame's marks, and the captured vector
    // must outlive every update.
    app_.add_systems(engine::Last,
                     [&changed](engine::Query<Entity, engine::Changed<InheritedVisibility>> q) {
                         changed.clear();
                         for (Entity e : q) {
                             changed.push_back(e);
                         }
                     });
    // Resolves the newly spawned entities; whatever this frame marks is cleared before the first
    // check.
    app_.update();
    // Inherited to Visible on a visible root changes nothing anyone sees.
    set(root, Visibility::Visible);
    app_.update();
    EXPECT_TRUE(changed.empty());
    set(root, Visibility::Hidden);
    app_.update();
    // Root and child both turn from visible to hidden, although only the root's setting was
    // written.
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_FALSE(visible(child));
}

// A root written every frame, as a game does with the setting it wants, most often the value
// it already has.
TEST_F(VisibilityPropagationTest, RootRewrittenEveryFrameKeepsItsMarkAndOnlyRealChangesShow) {
    const Entity root = world().spawn(Visibility::Visible);
    const Entity child = spawn_under(root, Visibility::Inherited);
    const Entity grandchild = spawn_under(child, Visibility::Inherited);
    Visibility wanted = Visibility::Visible;
    std::vector<Entity> rewritten;
    std::vector<Entity> changed;
    app_.add_systems(engine::Update, [&wanted, root](engine::Query<engine::Mut<Visibility>> q) {
        // Runs in every update and reads the captured variable afresh, so a value assigned between
        // updates takes effect in the next one.
        q.get(root)->set(wanted);
    });
    app_.add_systems(engine::Last,
                     [&](engine::Query<Entity, engine::Changed<Visibility>> own,
                         engine::Query<Entity, engine::Changed<InheritedVisibility>> inherited) {
                         rewritten.clear();
                         changed.clear();
                         for (Entity e : own) {
                             rewritten.push_back(e);
                         }
                         for (Entity e : inherited) {
                             changed.push_back(e);
                         }
                         // Sorting makes the comparison independent of query order; the expected
                         // lists are in spawn order, which here has to match ascending index.
                         std::sort(changed.begin(), changed.end(),
                                   [](Entity a, Entity b) { return a.index < b.index; });
                     });
    app_.update();
    // The second frame has no fresh spawns, only the root's rewrite with an equal value.
    app_.update();
    EXPECT_EQ(rewritten, std::vector<Entity>{root}) << "the root's own write is still seen";
    EXPECT_TRUE(changed.empty());

    // A child hidden under the rewritten root.
    set(child, Visibility::Hidden);
    app_.update();
    // The root was written too, but its result stays true, so only the two entities below it are
    // marked.
    EXPECT_EQ(changed, (std::vector<Entity>{child, grandchild}));
    EXPECT_TRUE(visible(root));
    EXPECT_FALSE(visible(grandchild));

    // The whole subtree hidden and shown again through the root.
    set(child, Visibility::Inherited);
    // The child swaps its own Hidden for a hidden parent, so its result stays false through this
    // frame and turns true only in the next.
    wanted = Visibility::Hidden;
    app_.update();
    EXPECT_FALSE(visible(root));
    EXPECT_FALSE(visible(grandchild));
    wanted = Visibility::Visible;
    app_.update();
    EXPECT_TRUE(visible(child));
    EXPECT_TRUE(visible(grandchild)) << "a re-shown subtree comes back";
    EXPECT_EQ(changed, (std::vector<Entity>{root, child, grandchild}));
}

// Random edits of a forest, frame after frame; after each frame every result must equal the one
// computed from scratch down the links.
TEST_F(VisibilityPropagationTest, RandomEditsMatchResultsComputedFromScratch) {
    constexpr Visibility kSettings[] = {Visibility::Inherited, Visibility::Hidden,
                                        Visibility::Visible};
    // The fixed seed repeats the same edits on each run; the callbacks draw from this same
    // generator.
    std::mt19937 rng(1229u);
    std::vector<Entity> alive;
    // Starts with 40 unlinked roots: 14 Inherited, 13 Hidden and 13 Visible.
    for (int i = 0; i < 40; ++i) {
        alive.push_back(world().spawn(kSettings[i % 3]));
    }
    const test_support::ForestEdits edits{
        .change = [&](Entity e) { set(e, kSettings[rng() % 3]); },
        .rewrite = [&](Entity e) { world().get_mut<Visibility>(e)->write(); },
        .spawn_child = [&](Entity e) { return spawn_under(e, kSettings[rng() % 3]); },
    };
    // Climbs to the root, then applies the engine's one-step rule on the way back: an Inherited
    // child of a Hidden root gets false from its parent and returns false. Sharing that rule means
    // this test checks how results spread, while the tests above pin the rule itself. It is a
    // std::function so that the lambda can call itself.
    std::function<bool(Entity)> expected = [&](Entity e) {
        const engine::Parent* p = world().get<engine::Parent>(e);
        const InheritedVisibility parent =
            p != nullptr ? InheritedVisibility{expected(p->entity)} : InheritedVisibility::shown();
        return engine::inherit_visibility(*world().get<Visibility>(e), parent).visible;
    };
    for (int frame = 0; frame < 200; ++frame) {
        test_support::random_forest_edits(world(), alive, rng, edits);
        app_.update();
        // Checks untouched entities as well, so a result left stale by an edit elsewhere in the
        // forest is caught in the frame where it arises.
        for (const Entity e : alive) {
            ASSERT_EQ(visible(e), expected(e)) << "entity " << e.index << " after frame " << frame;
        }
    }
}

}  // namespace
