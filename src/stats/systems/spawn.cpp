// Builds the statistics panel and the set-up command that runs it.
#include "src/stats/systems/spawn.hpp"

#include <string>

#include "engine/app/app.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include "src/screens/gameplay.hpp"
#include "src/stats/commands.hpp"
#include "src/stats/components.hpp"
#include "src/stats/container.hpp"
#include "src/theme/palette/rose_pine.hpp"

namespace spirewalk::stats {

namespace systems::spawn {

namespace {

// Palette colour 5, "#575279".
engine::Color text_color() {
    using theme::palette::rose_pine::PaletteColor;
    // Nothing is cached, so the palette text is parsed again for each line spawned.
    return theme::palette::rose_pine::color(PaletteColor::Text);
}

// One line of the panel, named after its initial text.
template <class Marker>
void spawn_line(engine::ChildBuilder& parent, const std::string& initial_text) {
    engine::Text text;
    text.value = initial_text;
    text.font_size = 24.0f;
    text.color = text_color();
    // The marker is what ties the line to its update system, which finds it with single(); each
    // marker therefore belongs on one entity. The name is fixed here and does not follow later
    // changes of the text.
    parent.spawn(engine::Name(initial_text), text, engine::Node{}, Marker{});
}

}  // namespace

// Queues the panel root and, as its children, the five lines in the order they are listed. A new
// line needs its own marker type and a system that writes to it.
void spawn_stats(engine::Commands commands) {
    stats_container(commands)
        .insert(screens::gameplay::GameplayElement{})
        .with_children([](engine::ChildBuilder& parent) {
            // These texts stand only until the update systems overwrite them; the two timer lines
            // start without a time.
            spawn_line<components::FloorDisplay>(parent, "Floor: 1");
            spawn_line<components::HighestFloorDisplay>(parent, "Highest Floor: 1");
            spawn_line<components::ScoreDisplay>(parent, "Score: 0");
            spawn_line<components::FloorTimerDisplay>(parent, "Floor Timer");
            spawn_line<components::TotalTimerDisplay>(parent, "Total Timer");
        });
}

}  // namespace systems::spawn

void spawn_stats_command(engine::World& world) {
    // spawn_stats takes Commands rather than a World, so it goes through the system runner, which
    // supplies that parameter from the world.
    engine::run_system_once(world, systems::spawn::spawn_stats,
                            "spirewalk::stats::systems::spawn::spawn_stats");
}

}  // namespace spirewalk::stats
