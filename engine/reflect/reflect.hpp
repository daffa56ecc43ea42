// Everything of the reflection module: descriptions, views, dynamic values, the registry.
//
// A type describes itself once, beside its definition:
//   template <> struct engine::Reflect<IdleTimer> {
//       static engine::TypeInfo info() {
//           return engine::StructInfo::of<IdleTimer>("spirewalk::hint::components::IdleTimer")
//               .field("timer", &IdleTimer::timer)
//               .component();
//       }
//   };
// and its plugin registers it: `engine::register_type<IdleTimer>(app);`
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
