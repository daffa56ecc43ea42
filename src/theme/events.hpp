// Events of the interface theme.
#pragma once

namespace spirewalk::theme::events {

// Triggered on a button entity when the pointer presses it; only that entity's observers see it.
struct OnPress {};

}  // namespace spirewalk::theme::events
