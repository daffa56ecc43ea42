// Everything of the reflection module: descriptions, views, dynamic values, the registry.
#pragma once

#include "engine/reflect/app_registry.hpp"
#include "engine/reflect/boxed.hpp"
#include "engine/reflect/builder.hpp"
#include "engine/reflect/builtin.hpp"
#include "engine/reflect/component.hpp"
#include "engine/reflect/dynamic.hpp"
#include "engine/reflect/kind.hpp"
#include "engine/reflect/reflect_ref.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/reflect/type_info.hpp"
#include "engine/reflect/type_path.hpp"
