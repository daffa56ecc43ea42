// Inherited visibility down a hierarchy.
#include "engine/visibility/visibility.hpp"

#include <gtest/gtest.h>

namespace {

using engine::inherit_visibility;
using engine::InheritedVisibility;
using engine::Visibility;

// Checks how an entity's own setting combines with its parent's result, first for each pairing,
// then for roots, then down a chain. Hidden and Visible decide alone, and Inherited takes the
// parent's answer.
TEST(Visibility, ChildFollowsItsSettingAndItsParent) {
    struct Case {
        Visibility own;
        bool parent_visible;
        bool expected;
    };
    const Case cases[] = {
        {Visibility::Inherited, true, true}, {Visibility::Inherited, false, false},
        {Visibility::Hidden, true, false},   {Visibility::Hidden, false, false},
        {Visibility::Visible, true, true},   {Visibility::Visible, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inherit_visibility(c.own, InheritedVisibility{c.parent_visible}).visible,
                  c.expected)
            << static_cast<int>(c.own) << " under " << c.parent_visible;
    }
}

TEST(Visibility, RootThatInheritsIsVisible) {
    // With no parent argument, Inherited resolves as it would under a visible parent.
    EXPECT_TRUE(inherit_visibility(Visibility::Inherited).visible);
    EXPECT_FALSE(inherit_visibility(Visibility::Hidden).visible);
}

// Floor hidden -> tile (inherited) hidden -> wall (inherited) hidden; a Visible grandchild shows.
TEST(Visibility, HidingPropagatesThroughGenerations) {
    const InheritedVisibility floor = inherit_visibility(Visibility::Hidden);
    // Each result is passed on as the next parent, so parents must be resolved before their
    // children.
    const InheritedVisibility tile = inherit_visibility(Visibility::Inherited, floor);
    const InheritedVisibility wall = inherit_visibility(Visibility::Inherited, tile);
    // Visible overrides the hidden tile, so a hidden parent is no reason to skip its whole
    // subtree.
    const InheritedVisibility marker = inherit_visibility(Visibility::Visible, tile);
    EXPECT_FALSE(tile.visible);
    EXPECT_FALSE(wall.visible);
    EXPECT_TRUE(marker.visible);
}

}  // namespace
