// The interface widgets.
#include "src/theme/widgets.hpp"

#include <utility>

#include "engine/ecs/name.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include "src/theme/components.hpp"
#include "src/theme/palette/rose_pine.hpp"

namespace spirewalk::theme::widgets {

namespace {

using palette::rose_pine::PaletteColor;

// Builds the shared interface pieces. A screen makes the root from its Commands, then opens a
// child builder on the returned handle and passes it to the other constructors, which append below
// it. Header and button are centring boxes with their text in a child entity, while a label
// carries its text itself. The text of all three, and the button's border, take their colour from
// this helper.
engine::Color ink() {
    return palette::rose_pine::color(PaletteColor::Text);
}

// A fixed-size node whose content is centred on both axes.
engine::Node centred_box(float width, float height) {
    engine::Node node;
    node.width = engine::px(width);
    node.height = engine::px(height);
    node.justify_content = engine::JustifyContent::Center;
    node.align_items = engine::AlignItems::Center;
    return node;
}

}  // namespace

engine::EntityCommands ui_root(engine::Commands& commands) {
    engine::Node node;
    // Absolute positioning takes the root out of the normal layout flow, so other nodes do not
    // shift it.
    node.position_type = engine::PositionType::Absolute;
    node.width = engine::percent(100.0f);
    node.height = engine::percent(100.0f);
    node.flex_direction = engine::FlexDirection::Column;
    node.align_items = engine::AlignItems::Center;
    node.justify_content = engine::JustifyContent::Center;
    node.row_gap = engine::px(32.0f);
    return commands.spawn(engine::Name("UI Root"), node);
}

engine::EntityCommands header(engine::ChildBuilder& parent, std::string text) {
    engine::EntityCommands entity =
        parent.spawn(engine::Name("Header"), centred_box(500.0f, 65.0f));
    // The lambda captures `text` by reference and moves out of it, so it depends on being run
    // once, before this function returns.
    entity.with_children([&](engine::ChildBuilder& children) {
        engine::Text line{std::move(text), 60.0f, ink()};
        // The box centres the text node as a whole; this setting centres the lines inside it when
        // the text wraps.
        line.justify = engine::JustifyText::Center;
        children.spawn(engine::Name("Header Text"), std::move(line));
    });
    return entity;
}

engine::EntityCommands button(engine::ChildBuilder& parent, std::string text) {
    engine::Node node = centred_box(200.0f, 65.0f);
    node.border = engine::UiRect::all(engine::px(4.0f));
    // The palette is filled in the order none, hovered, pressed. It only stores the colours;
    // apply_interaction_palette copies the matching one to the background when the state changes.
    engine::EntityCommands entity =
        parent.spawn(engine::Name("Button"), engine::Button{}, node, engine::BorderColor{ink()},
                     engine::BorderRadius::all(engine::px(8.0f)),
                     components::InteractionPalette{
                         palette::rose_pine::color(PaletteColor::HighlightLow),
                         palette::rose_pine::color(PaletteColor::HighlightMed),
                         palette::rose_pine::color(PaletteColor::HighlightHigh),
                     });
    entity.with_children([&](engine::ChildBuilder& children) {
        children.spawn(engine::Name("Button Text"), engine::Text{std::move(text), 40.0f, ink()});
    });
    // This is the box and not its text child, so an observer attached to it receives the press
    // event, which is triggered on the entity holding the Interaction.
    return entity;
}

// Text and node share one entity, so the returned handle reaches the text directly, for example to
// add a marker for later updates.
engine::EntityCommands label(engine::ChildBuilder& parent, std::string text) {
    engine::Node node;
    node.width = engine::px(500.0f);
    return parent.spawn(engine::Name("Label"), engine::Text{std::move(text), 24.0f, ink()}, node);
}

}  // namespace spirewalk::theme::widgets
