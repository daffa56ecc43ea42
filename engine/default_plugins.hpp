// The engine's standard set of plugins, in dependency order. A game takes it as a group and
// replaces the settings of the plugins it configures with `set`.
#pragma once

#include "engine/app/plugin.hpp"

namespace engine {

PluginGroup default_plugins();

}  // namespace engine
