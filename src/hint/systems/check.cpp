// The hint check, once per gameplay frame.
#include "src/hint/systems/check.hpp"

#include <tuple>

namespace spirewalk::hint::systems::check {

// Decides on each run whether the hint images show, using one shared `IdleTimer`. Movement of the
// player or a floor resets the timer and hides all images; otherwise time accumulates until the
// timer finishes and the images are switched on. Its two flags record what is showing, so while
// idle, visibility is written only on a change.
void set_hint_visibility(HintQuery& hints, components::Hint hint, bool visible) {
    for (auto [visibility, kind] : hints) {
        if (kind == hint) {
            visibility.set(visible ? engine::Visibility::Visible : engine::Visibility::Hidden);
        }
    }
}

void check_player_hints(IdleTimerQuery idle_timer, PlayerQuery player,
                        MovingFloorQuery moving_floors, CurrentFloorQuery current_floor,
                        HintQuery hints, engine::Res<engine::Time> time) {
    // All three lookups need exactly one match; otherwise the timer is left as it was, neither
    // ticked nor reset.
    auto idle = idle_timer.single();
    if (!idle) {
        return;
    }
    const auto floor = current_floor.single();
    if (!floor) {
        return;
    }
    const auto standing = player.single();
    if (!standing) {
        return;
    }
    const auto& [config, floor_number] = *floor;
    const auto& [position, target] = *standing;

    bool moving = target.target.has_value();
    for (bool has_target : moving_floors) {
        if (moving) {
            break;
        }
        moving = has_target;
    }
    components::IdleTimer& state = idle->write();
    if (moving) {
        state.timer.reset();
        for (auto hint : hints) {
            std::get<0>(hint).set(engine::Visibility::Hidden);
        }
        state.movement_hint_visible = false;
        state.interaction_hint_visible = false;
        return;
    }

    state.timer.tick(time->delta());
    // With the 3 s default, 2.9 s plus a 0.2 s frame finishes it, and the hints show in that same
    // frame.
    if (!state.timer.finished()) {
        return;
    }
    if (!state.movement_hint_visible) {
        set_hint_visibility(hints, components::Hint::MovementHint, true);
        state.movement_hint_visible = true;
    }
    // On floor 1 the start tile does not count; on other floors both tiles do.
    const bool on_interaction_tile =
        position.position == config.end_pos ||
        (position.position == config.start_pos && floor_number.number != 1u);
    if (on_interaction_tile != state.interaction_hint_visible) {
        set_hint_visibility(hints, components::Hint::InteractionHint, on_interaction_tile);
        state.interaction_hint_visible = on_interaction_tile;
    }
}

}  // namespace spirewalk::hint::systems::check
