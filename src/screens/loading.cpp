// The loading screen: a label until every asset collection has loaded.
#include "src/screens/loading.hpp"

namespace spirewalk::screens::loading {

// Registers the loading screen.
void plugin(engine::App& /*app*/) {}

}  // namespace spirewalk::screens::loading
