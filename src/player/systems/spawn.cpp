// The player entity and the set-up command that spawns it.
#include "src/player/systems/spawn.hpp"

#include "engine/app/app.hpp"
#include "engine/ecs/name.hpp"
#include "engine/render/color.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/transform/transform.hpp"

#include "src/player/commands.hpp"
#include "src/player/components.hpp"
#include "src/screens/gameplay.hpp"
#include "src/theme/palette/rose_pine.hpp"

namespace spirewalk::player::systems::spawn {

namespace {

// Palette colour 9, "#286983".
engine::Color player_color() {
    using theme::palette::rose_pine::PaletteColor;
    return theme::palette::rose_pine::color(PaletteColor::Pine);
}

// The glow is the same colour in linear light, three times over in every channel.
engine::LinearRgba player_emissive(const engine::Color& color) {
    const engine::LinearRgba linear = color.to_linear();
    return engine::LinearRgba::rgba(linear.red * 3.0f, linear.green * 3.0f, linear.blue * 3.0f,
                                    linear.alpha * 3.0f);
}

}  // namespace

void spawn_player(
    engine::Commands commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes,
    engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
    engine::Query<maze::components::MazeConfig, engine::With<floor::components::CurrentFloor>>
        floors,
    engine::Res<maze::resources::GlobalMazeConfig> global_config) {
    const maze::components::MazeConfig* config = floors.single();
    if (config == nullptr) {
        return;
    }
    const float radius = 0.5f * global_config->hex_size;
    const float cylinder_length = 3.5f * radius;

    const engine::Handle<engine::Mesh> mesh =
        meshes.write().add(engine::capsule(radius, 0.5f * cylinder_length));

    engine::StandardMaterial material;
    material.base_color = player_color();
    material.emissive = player_emissive(material.base_color);
    const engine::Handle<engine::StandardMaterial> material_handle =
        materials.write().add(material);

    // Raised (3.5 r) / 1.3 above the tiles' top face, not by the capsule's half height: its
    // lowest point sits a little into the tile.
    const auto [x, z] = maze::components::hex_to_world(config->layout, config->start_pos);
    const float y = 0.5f * global_config->height + cylinder_length / 1.3f;

    commands.spawn(engine::Name("Player"), components::Player{},
                   components::CurrentPosition{config->start_pos}, engine::Mesh3d{mesh},
                   engine::MeshMaterial3d{material_handle}, engine::Transform::from_xyz(x, y, z),
                   screens::gameplay::GameplayElement{});
}

}  // namespace spirewalk::player::systems::spawn

namespace spirewalk::player {

void spawn_player_command(engine::World& world) {
    // A missing store or size resource skips the run; the engine says so in its own warning.
    engine::run_system_once(world, systems::spawn::spawn_player,
                            "spirewalk::player::systems::spawn::spawn_player");
}

}  // namespace spirewalk::player
