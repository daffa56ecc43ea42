// Constructors of the pieces every interface screen is made of. Each queues one entity (with a
// text child for the header and the button) and returns the handle of that entity, so that the
// caller can scope it, add children or attach an observer.
#pragma once

#include <string>

#include "engine/ecs/commands.hpp"

namespace spirewalk::theme::widgets {

// A full-window column whose children stand centred, 32 px apart. Named "UI Root".
engine::EntityCommands ui_root(engine::Commands& commands);

// A 500 x 65 title line with `text` centred at size 60, as the next child of `parent`.
engine::EntityCommands header(engine::ChildBuilder& parent, std::string text);

// A 200 x 65 button with `text` at size 40; its background follows its interaction state.
// Attach its action as an observer of `events::OnPress` on the returned entity.
engine::EntityCommands button(engine::ChildBuilder& parent, std::string text);

// A line of text at size 24 on a 500 px wide node.
engine::EntityCommands label(engine::ChildBuilder& parent, std::string text);

}  // namespace spirewalk::theme::widgets
