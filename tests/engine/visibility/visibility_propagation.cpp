// Inherited visibility through the hierarchy, frame by frame, through the visibility plugin.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/visibility/visibility.hpp"
#include "engine/visibility/visibility_plugin.hpp"

namespace {

using engine::Entity;
using engine::InheritedVisibility;
using engine::Visibility;

class VisibilityPropagationTest : public ::testing::Test {
  protected:
    VisibilityPropagationTest() { app_.add_plugins(engine::VisibilityPlugin{}); }

    engine::World& world() { return app_.world(); }
    Entity spawn_under(Entity parent, Visibility visibility) {
        const Entity child = world().spawn(visibility);
        world().add_child(parent, child);
        return child;
    }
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
    app_.add_systems(engine::Last,
                     [&changed](engine::Query<Entity, engine::Changed<InheritedVisibility>> q) {
                         changed.clear();
                         for (Entity e : q) {
                             changed.push_back(e);
                         }
                     });
    app_.update();
    // Inherited to Visible on a visible root changes nothing anyone sees.
    set(root, Visibility::Visible);
    app_.update();
    EXPECT_TRUE(changed.empty());
    set(root, Visibility::Hidden);
    app_.update();
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_FALSE(visible(child));
}

}  // namespace
