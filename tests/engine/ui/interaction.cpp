// Button states from the pointer and topmost-node hit testing.
#include "engine/ui/interaction.hpp"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks the two functions behind button feedback, first apart and then together. A table feeds
// next_interaction one previous state, a cursor-over flag and one of four button snapshots, while
// hit_test gets a fixed stack of boxes. The last test chains them through update, which carries
// each button's state from one frame to the next, so its steps depend on their order.
constexpr PointerButtons kUp{};
// The frame of the press sets the held flag as well. kHeld differs only in the first flag, and
// that difference decides the outcome over a node in state None: kDown gives Pressed, kHeld gives
// Hovered.
constexpr PointerButtons kDown{true, true, false};
constexpr PointerButtons kHeld{false, true, false};
constexpr PointerButtons kRelease{false, false, true};

TEST(UiInteraction, TransitionsFollowThePointer) {
    struct Case {
        const char* name;
        Interaction previous;
        bool over;
        PointerButtons buttons;
        Interaction expected;
    };
    const Case cases[] = {
        {"stays none elsewhere", Interaction::None, false, kUp, Interaction::None},
        {"hover on enter", Interaction::None, true, kUp, Interaction::Hovered},
        {"press over it", Interaction::Hovered, true, kDown, Interaction::Pressed},
        {"press on the first frame over it", Interaction::None, true, kDown, Interaction::Pressed},
        {"hold keeps pressed", Interaction::Pressed, true, kHeld, Interaction::Pressed},
        {"hold keeps pressed off the node", Interaction::Pressed, false, kHeld,
         Interaction::Pressed},
        {"release over it hovers", Interaction::Pressed, true, kRelease, Interaction::Hovered},
        {"release elsewhere clears", Interaction::Pressed, false, kRelease, Interaction::None},
        {"leave clears hover", Interaction::Hovered, false, kUp, Interaction::None},
        {"held from elsewhere only hovers", Interaction::None, true, kHeld, Interaction::Hovered},
        {"press elsewhere clears hover", Interaction::Hovered, false, kDown, Interaction::None},
    };
    for (const Case& c : cases) {
        // All rows share this one assertion, so the name is what tells which row failed.
        EXPECT_EQ(next_interaction(c.previous, c.over, c.buttons), c.expected) << c.name;
    }
}

ComputedNode box(float x, float y, float w, float h) {
    ComputedNode n;
    n.position = {x, y};
    n.size = {w, h};
    return n;
}

TEST(UiInteraction, HitTestPicksTheTopmostVisibleNode) {
    const std::vector<HitTarget> targets{
        {box(0.0f, 0.0f, 100.0f, 100.0f), true},    // 0: drawn first
        {box(50.0f, 50.0f, 100.0f, 100.0f), true},  // 1: over 0
        {box(60.0f, 60.0f, 10.0f, 10.0f), false},   // 2: hidden, over both
    };
    EXPECT_EQ(hit_test(targets, {10.0f, 10.0f}), 0u);
    EXPECT_EQ(hit_test(targets, {75.0f, 75.0f}), 1u);
    // The point lies inside all three boxes; skipping hidden node 2 leaves 1 and 0, and the later
    // index wins.
    EXPECT_EQ(hit_test(targets, {65.0f, 65.0f}), 1u) << "hidden nodes are not hit";
    EXPECT_EQ(hit_test(targets, {149.9f, 149.9f}), 1u);
    EXPECT_EQ(hit_test(targets, {150.0f, 150.0f}), std::nullopt) << "right/bottom edges are out";
    EXPECT_EQ(hit_test(targets, {-1.0f, 10.0f}), std::nullopt);
}

// One frame of the interface's focus update over a set of buttons.
void update(std::span<Interaction> states, std::span<const HitTarget> targets, glm::vec2 cursor,
            PointerButtons buttons) {
    // The result indexes the targets, so states must list the same buttons in the same order. With
    // no hit it is empty and equals no index, which makes every button see the cursor as
    // elsewhere.
    const auto top = hit_test(targets, cursor);
    for (std::size_t i = 0; i < states.size(); ++i) {
        states[i] = next_interaction(states[i], top == i, buttons);
    }
}

TEST(UiInteraction, HoverPressHoldLeaveAcrossTwoButtons) {
    const std::array<HitTarget, 2> buttons{HitTarget{box(540.0f, 327.5f, 200.0f, 65.0f)},
                                           HitTarget{box(540.0f, 424.5f, 200.0f, 65.0f)}};
    std::array<Interaction, 2> states{Interaction::None, Interaction::None};
    const glm::vec2 on_play{600.0f, 350.0f};
    const glm::vec2 on_quit{600.0f, 450.0f};
    const glm::vec2 away{10.0f, 10.0f};

    update(states, buttons, on_play, kUp);
    EXPECT_EQ(states, (std::array{Interaction::Hovered, Interaction::None}));
    // Both change in one frame: the pointer jumps from one button to the other.
    update(states, buttons, on_quit, kUp);
    EXPECT_EQ(states, (std::array{Interaction::None, Interaction::Hovered}));
    update(states, buttons, on_quit, kDown);
    EXPECT_EQ(states, (std::array{Interaction::None, Interaction::Pressed}));
    // Dragging back while the button is held: Play has no press of its own and the press flag is
    // now false, so it goes from None to Hovered only.
    update(states, buttons, on_play, kHeld);
    EXPECT_EQ(states, (std::array{Interaction::Hovered, Interaction::Pressed}))
        << "the pressed button keeps its press; the other one is only hovered";
    // The release ends the press on Quit and the departure ends the hover on Play, both in this
    // one call.
    update(states, buttons, away, kRelease);
    EXPECT_EQ(states, (std::array{Interaction::None, Interaction::None}));
}

}  // namespace
}  // namespace engine
