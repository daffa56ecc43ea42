// The default plugin group.
#include "engine/default_plugins.hpp"

#include "engine/assets/asset_plugin.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/input/input_plugin.hpp"
#include "engine/render/render_plugin.hpp"
#include "engine/time/time_plugin.hpp"
#include "engine/transform/transform_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window_plugin.hpp"

namespace engine {

// Builds the standard plugin group, adding `AssetPlugin` ahead of `AudioPlugin`, which needs its
// store of sounds, and `TimePlugin` first, whose `Time` moves sounds on when there is no audio
// device.
PluginGroup default_plugins() {
    PluginGroup group;
    group.add(TimePlugin{});
    group.add(InputPlugin{});
    group.add(WindowPlugin{});
    group.add(AssetPlugin{});
    group.add(AudioPlugin{});
    group.add(TransformPlugin{});
    group.add(RenderPlugin{});
    group.add(UiPlugin{});
    return group;
}

}  // namespace engine
