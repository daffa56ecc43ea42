// Sanitizer settings for every test executable of the sanitizer build.
#if defined(__SANITIZE_ADDRESS__)

#include <initializer_list>

#include <dlfcn.h>

namespace {

// Mesa's EGL and software GL drivers keep a few allocations past eglTerminate and are unloaded
// by then, which leaves their leak reports without a module name to suppress. Holding them
// loaded for the whole process keeps the names.
const bool mesa_drivers_pinned = [] {
    bool pinned = true;
    for (const char* library :
         {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        pinned = dlopen(library, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) != nullptr && pinned;
    }
    return pinned;
}();

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\n";
}

#endif
