// The entity-component-system world and everything a system can ask for.
#pragma once

#include "engine/ecs/commands.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/ecs/events.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/ecs/name.hpp"
#include "engine/ecs/observer.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/required.hpp"
#include "engine/ecs/resource_params.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ecs/world.hpp"
