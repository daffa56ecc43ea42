// The root of the statistics panel.
#include "src/stats/container.hpp"

#include "engine/ui/node.hpp"

namespace spirewalk::stats {

// Spawns the panel's root with absolute positioning, so it sits 10 px from the top and right edges
// without taking part in the layout of its siblings.
engine::EntityCommands stats_container(engine::Commands& commands) {
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    node.top = engine::px(10.0f);
    node.right = engine::px(10.0f);
    node.flex_direction = engine::FlexDirection::Column;
    // The cross axis of a column is horizontal, so End means the right.
    node.align_items = engine::AlignItems::End;
    node.row_gap = engine::px(8.0f);
    return commands.spawn(engine::Name("Stats Root"), node);
}

}  // namespace spirewalk::stats
