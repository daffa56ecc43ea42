// The widgets as the interface lays them out: the root column, the header, the button and the
// label, with the entity each constructor hands back.
#include "src/theme/widgets.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/name.hpp"

#include "src/theme/components.hpp"
#include "src/theme/events.hpp"
#include "src/theme/palette/rose_pine.hpp"
#include "tests/common/headless_ui.hpp"

namespace {

using spirewalk::theme::components::InteractionPalette;
using spirewalk::theme::palette::rose_pine::hex_color;
using test_support::box;

// What a test spawned through the widgets, by the handles they returned.
struct Spawned {
    // The entity returned by ui_root, parent of the widgets below.
    engine::Entity root;
    // Filled by the test's build function, so the order is that of its calls.
    std::vector<engine::Entity> widgets;
};

// Gtest makes a new fixture for each test, so every test has its own app and world and no entities
// carry over. The app is a member, hence already built when the constructor body adds the headless
// interface to it.
class WidgetTest : public testing::Test {
  protected:
    WidgetTest() { test_support::add_headless_ui(app); }

    // Spawns a root with the children `build` makes, and lays them out.
    template <class Build>
    Spawned spawn(Build build) {
        Spawned spawned;
        // The widget constructors need Commands, which a one-off system supplies. The lambdas
        // capture by reference, which works because the system runs to its end inside this call.
        engine::run_system_once(app.world(), [&](engine::Commands commands) {
            spawned.root = spirewalk::theme::widgets::ui_root(commands)
                               .with_children([&](engine::ChildBuilder& children) {
                                   build(children, spawned.widgets);
                               })
                               .id();
        });
        // The system only spawns; this update is what computes the layout, so box() has positions
        // and sizes to read once spawn returns.
        app.update();
        return spawned;
    }

    engine::World& world() { return app.world(); }
    // The entity must have a Name, since the pointer is dereferenced unchecked.
    std::string name(engine::Entity e) { return world().get<engine::Name>(e)->value; }
    // With more than one child the failure is recorded and the first is still returned. With none,
    // at(0) throws, which ends the test instead of handing back a bad entity.
    engine::Entity only_child(engine::Entity e) {
        const std::vector<engine::Entity>& children = world().children_of(e);
        EXPECT_EQ(children.size(), 1u);
        return children.at(0);
    }

    engine::App app;
};

// The bytes are 87, 82 and 121. One colour is shared by the button's border and by the text of the
// button, the header and the label.
const engine::Color kInk = hex_color("#575279");

TEST_F(WidgetTest, TwoButtonsStandInACentredColumn32PxApartInCallOrder) {
    const Spawned spawned = spawn([](engine::ChildBuilder& children, auto& widgets) {
        widgets.push_back(spirewalk::theme::widgets::button(children, "Play").id());
        widgets.push_back(spirewalk::theme::widgets::button(children, "Quit").id());
    });
    EXPECT_EQ(name(spawned.root), "UI Root");
    EXPECT_EQ(box(world(), spawned.root).position, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(box(world(), spawned.root).size, glm::vec2(1280.0f, 720.0f));
    // Equality of the two lists shows that the returned handles are the root's direct children, in
    // call order, with nothing else between or after them.
    EXPECT_EQ(world().children_of(spawned.root), spawned.widgets);

    // 65 + 32 + 65 = 162 px of column, centred in 720.
    const engine::ComputedNode& play = box(world(), spawned.widgets[0]);
    const engine::ComputedNode& quit = box(world(), spawned.widgets[1]);
    // Across, (1280 - 200) / 2 = 540. Down, (720 - 162) / 2 = 279 for the first button, and 279 +
    // 65 + 32 = 376 for the second.
    EXPECT_EQ(play.position, glm::vec2(540.0f, 279.0f));
    EXPECT_EQ(quit.position, glm::vec2(540.0f, 376.0f));
    EXPECT_EQ(play.size, glm::vec2(200.0f, 65.0f));
    EXPECT_EQ(quit.size, glm::vec2(200.0f, 65.0f));
}

TEST_F(WidgetTest, AButtonHasItsBorderCornersPaletteAndCentredText) {
    const Spawned spawned = spawn([](engine::ChildBuilder& children, auto& widgets) {
        widgets.push_back(spirewalk::theme::widgets::button(children, "Play").id());
    });
    const engine::Entity button = spawned.widgets.at(0);
    EXPECT_EQ(name(button), "Button");
    EXPECT_TRUE(world().has<engine::Button>(button));
    EXPECT_EQ(*world().get<engine::Interaction>(button), engine::Interaction::None);
    // The 4 px border lies within the 200 by 65 size checked in the test above and does not add to
    // it.
    EXPECT_EQ(box(world(), button).border, (engine::Edges{4.0f, 4.0f, 4.0f, 4.0f}));
    EXPECT_EQ(*world().get<engine::BorderRadius>(button),
              engine::BorderRadius::all(engine::px(8.0f)));
    EXPECT_EQ(world().get<engine::BorderColor>(button)->color, kInk);
    // The colours are given in the order none, hovered, pressed.
    EXPECT_EQ(
        *world().get<InteractionPalette>(button),
        (InteractionPalette{hex_color("#f4ede8"), hex_color("#dfdad9"), hex_color("#cecacd")}));

    // The caption is a separate child entity, so its text and colour are read there and not on the
    // button.
    const engine::Entity text = only_child(button);
    EXPECT_EQ(name(text), "Button Text");
    const engine::Text& label = *world().get<engine::Text>(text);
    EXPECT_EQ(label.value, "Play");
    EXPECT_EQ(label.font_size, 40.0f);
    EXPECT_EQ(label.color, kInk);
    // Centred inside the border box on both axes.
    const engine::ComputedNode& outer = box(world(), button);
    const engine::ComputedNode& inner = box(world(), text);
    // The gap on the left must equal the gap on the right: a text 80 px wide in the 200 px button
    // would leave 60 on each side. Comparing gaps avoids depending on the measured text size, and
    // half a pixel of difference is allowed.
    EXPECT_NEAR(inner.position.x - outer.position.x,
                outer.position.x + outer.size.x - (inner.position.x + inner.size.x), 0.5f);
    EXPECT_NEAR(inner.position.y - outer.position.y,
                outer.position.y + outer.size.y - (inner.position.y + inner.size.y), 0.5f);
}

TEST_F(WidgetTest, TheHeaderIs500By65WithItsTextCentredAtSize60) {
    const Spawned spawned = spawn([](engine::ChildBuilder& children, auto& widgets) {
        widgets.push_back(spirewalk::theme::widgets::header(children, "Spirewalk").id());
    });
    const engine::Entity header = spawned.widgets.at(0);
    EXPECT_EQ(name(header), "Header");
    EXPECT_EQ(box(world(), header).size, glm::vec2(500.0f, 65.0f));
    // A lone header is centred in the window: (1280 - 500) / 2 = 390 and (720 - 65) / 2 = 327.5.
    // The half pixel is expected as it is, so positions are not rounded here.
    EXPECT_EQ(box(world(), header).position, glm::vec2(390.0f, 327.5f));

    const engine::Entity text = only_child(header);
    EXPECT_EQ(name(text), "Header Text");
    const engine::Text& title = *world().get<engine::Text>(text);
    EXPECT_EQ(title.value, "Spirewalk");
    EXPECT_EQ(title.font_size, 60.0f);
    EXPECT_EQ(title.justify, engine::JustifyText::Center);
    EXPECT_EQ(title.color, kInk);
}

TEST_F(WidgetTest, TheLabelIsOneTextOnA500PxNode) {
    const Spawned spawned = spawn([](engine::ChildBuilder& children, auto& widgets) {
        widgets.push_back(spirewalk::theme::widgets::label(children, "Loading...").id());
    });
    const engine::Entity label = spawned.widgets.at(0);
    EXPECT_EQ(name(label), "Label");
    // Unlike the button and the header, the label carries its text on the returned entity itself
    // and has no child.
    EXPECT_TRUE(world().children_of(label).empty());
    const engine::Text& text = *world().get<engine::Text>(label);
    EXPECT_EQ(text.value, "Loading...");
    EXPECT_EQ(text.font_size, 24.0f);
    EXPECT_EQ(text.justify, engine::JustifyText::Left);
    EXPECT_EQ(text.color, kInk);
    // Only the width is checked, as the height is not among the label's fixed values tested here.
    EXPECT_EQ(box(world(), label).size.x, 500.0f);
}

// What the observers attached through the returned handles saw.
struct Presses {
    // One entry for each time the observer runs, so a repeated or stray call would show as an
    // extra element.
    std::vector<engine::Entity> targets;
};

TEST_F(WidgetTest, AnObserverOnTheReturnedButtonSeesPressesOfTheButtonOnly) {
    // The observer takes this resource as a parameter, so it must exist before the first event is
    // triggered.
    world().init_resource<Presses>();
    const Spawned spawned = spawn([](engine::ChildBuilder& children, auto& widgets) {
        // The observer is attached in the middle of the chain, and id() after it still gives the
        // button's entity.
        widgets.push_back(
            spirewalk::theme::widgets::button(children, "Play")
                .observe([](engine::Trigger<spirewalk::theme::events::OnPress> trigger,
                            engine::ResMut<Presses> presses) {
                    presses.write().targets.push_back(trigger.target());
                })
                .id());
    });
    const engine::Entity button = spawned.widgets.at(0);
    // Neither the button's child nor its parent may set off the observer: a press aimed at the
    // caption does not climb to the button, and one aimed at the root does not descend to it.
    world().trigger(spirewalk::theme::events::OnPress{}, only_child(button));
    world().trigger(spirewalk::theme::events::OnPress{}, spawned.root);
    EXPECT_TRUE(world().resource<Presses>().targets.empty());
    // The positive case comes last. It proves that the observer was attached and working, so the
    // empty list above was not empty for want of an observer.
    world().trigger(spirewalk::theme::events::OnPress{}, button);
    EXPECT_EQ(world().resource<Presses>().targets, std::vector<engine::Entity>{button});
}

}  // namespace
