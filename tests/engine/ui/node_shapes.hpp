// The node shapes the game's screens are made of, for the interface tests.
#pragma once

#include "engine/ui/node.hpp"

namespace engine::test {

// The full-window column every screen is built in.
inline Node screen_root() {
    Node n;
    n.position_type = PositionType::Absolute;
    n.width = percent(100.0f);
    n.height = percent(100.0f);
    n.flex_direction = FlexDirection::Column;
    n.align_items = AlignItems::Center;
    n.justify_content = JustifyContent::Center;
    n.row_gap = px(32.0f);
    return n;
}

inline Node sized(float width, float height) {
    Node n;
    n.width = px(width);
    n.height = px(height);
    return n;
}

// 200 x 65 with a 4 px border, content centred.
inline Node button_node() {
    Node n = sized(200.0f, 65.0f);
    n.border = UiRect::all(px(4.0f));
    n.justify_content = JustifyContent::Center;
    n.align_items = AlignItems::Center;
    return n;
}

// A column of lines 10 px from the top-right corner, each pushed to the right edge.
inline Node corner_panel() {
    Node n;
    n.position_type = PositionType::Absolute;
    n.top = px(10.0f);
    n.right = px(10.0f);
    n.flex_direction = FlexDirection::Column;
    n.align_items = AlignItems::End;
    n.row_gap = px(8.0f);
    return n;
}

}  // namespace engine::test
