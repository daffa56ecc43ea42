// Process entry point: the game's main routine, its exit value as the process status.
#include "engine/app/app.hpp"

#include "src/lib.hpp"

int main() {
    return engine::run_main(spirewalk::run_app);
}
