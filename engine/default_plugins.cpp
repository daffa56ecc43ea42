// The default plugin group.
#include "engine/default_plugins.hpp"

#include "engine/assets/asset_plugin.hpp"
#include "engine/audio/audio_plugin.hpp"
#include "engine/time/time_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"

namespace engine {

PluginGroup default_plugins() {
    PluginGroup group;
    group.add(TimePlugin{});
    group.add(AssetPlugin{});
    group.add(AudioPlugin{});
    group.add(UiPlugin{});
    return group;
}

}  // namespace engine
