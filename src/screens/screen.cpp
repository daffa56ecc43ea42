// Debug texts of the screens.
#include "src/screens/screen.hpp"

namespace spirewalk::screens {

// Gives each screen its debug text through a switch without a default, which lets compilers that
// check enum switches warn when a new screen has no case.
std::string to_string(Screen screen) {
    switch (screen) {
        case Screen::Splash:
            return "Splash";
        case Screen::Loading:
            return "Loading";
        case Screen::Title:
            return "Title";
        case Screen::Gameplay:
            return "Gameplay";
        case Screen::Pause:
            return "Pause";
    }
    // Reached only for a value outside the enumerators.
    return "Splash";
}

}  // namespace spirewalk::screens
