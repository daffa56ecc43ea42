// The loading screen: a label until every asset collection has loaded.
#pragma once

#include "engine/app/app.hpp"

namespace spirewalk::screens::loading {

void plugin(engine::App& app);

}  // namespace spirewalk::screens::loading
