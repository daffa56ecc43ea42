// Text form of a maze tile.
#include "gridloom/tile.hpp"

namespace gridloom::maze {

std::string display_tile_position(const MazeTile& tile) {
    std::string text = "(";
    text += std::to_string(tile.pos.x);
    text += ',';
    text += std::to_string(tile.pos.y);
    text += ')';
    return text;
}

}  // namespace gridloom::maze
