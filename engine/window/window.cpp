// SDL2 window with an OpenGL core context; SDL events become engine window events.
#include "engine/window/window.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/window/detail/sdl_input.hpp"

namespace engine {

namespace {

// Reads SDL's error text at the moment of the throw, so call it straight after the SDL call that
// failed, before another one can replace the message.
[[noreturn]] void throw_sdl_error(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Rounds to the nearest whole number, halves away from zero: 1279.9999 gives 1280, where a plain
// cast would drop to 1279. The argument must be finite, as an infinity has no integer result.
int to_pixels(float logical) {
    return static_cast<int>(std::lround(logical));
}

// Builds the creation flags in one go, since the window is created with its final mode and
// visibility rather than adjusted afterwards.
Uint32 window_flags(const WindowSettings& settings) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (!settings.decorations) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    // A hidden window cannot hold the keyboard, so focus is requested only together with
    // visibility.
    if (settings.focused && settings.visible) {
        flags |= SDL_WINDOW_INPUT_FOCUS;
    }
    switch (settings.mode) {
        case WindowMode::Windowed:
            break;
        case WindowMode::BorderlessFullscreen:
            // Covers the desktop at its current display mode, whereas SDL_WINDOW_FULLSCREEN below
            // may switch the display to another mode.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            break;
        case WindowMode::Fullscreen:
            flags |= SDL_WINDOW_FULLSCREEN;
            break;
    }
    return flags;
}

// The video subsystem, initialised for the lifetime of the window.
struct VideoSubsystem {
    VideoSubsystem() {
        // SDL counts initialisations of a subsystem, so each success needs one matching quit. When
        // this throws, the object was never constructed and the destructor does not run, which
        // keeps the count balanced.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw_sdl_error("SDL video initialisation failed");
        }
    }
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

// With no display to reach and no driver asked for, SDL falls back to a driver that shows
// nothing; a desktop program must say why it cannot start rather than run unseen.
void refuse_fallback_without_display() {
    // The hint also reflects the SDL_VIDEODRIVER environment variable. A driver asked for by name
    // is accepted whatever it is; an empty value counts as not asked for.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (requested != nullptr && *requested != '\0') {
        return;
    }
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current != nullptr ? current : "";
    if (driver == "offscreen" || driver == "dummy") {
        throw std::runtime_error(
            "no display available: no X11 or Wayland display could be opened (is DISPLAY or "
            "WAYLAND_DISPLAY set?), and SDL fell back to its \"" +
            driver + "\" driver, which shows nothing; set SDL_VIDEODRIVER=" + driver +
            " to run without a display on purpose");
    }
}

// The display's refresh rate, or 60 Hz when the driver does not know it.
std::chrono::nanoseconds refresh_interval(SDL_Window* window) {
    constexpr int fallback_hz = 60;
    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when it is unspecified. The check for a positive rate therefore also
    // protects the division below.
    const int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : fallback_hz;
    // Integer division: 60 Hz gives 16,666,666 ns and 144 Hz gives 6,944,444 ns.
    return std::chrono::nanoseconds(std::chrono::seconds(1)) / hz;
}

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// GLsync is a pointer to __GLsync, which is why the owning unique_ptr names the struct. Deleting a
// fence is a GL call, so the context must still be current.
struct FenceDeleter {
    void operator()(GLsync fence) const { glDeleteSync(fence); }
};

// SDL's context handle is a plain void pointer, so a unique_ptr to void with this deleter can own
// it.
struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

}  // namespace

// Member order is the teardown order reversed: the fence goes first, while its context exists,
// then the context, the window, and last the video subsystem. Reordering the members would destroy
// something that a later deleter still needs. The same order cleans up a constructor that throws
// halfway.
struct Window::Impl {
    VideoSubsystem video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;
    // The offscreen driver's swap presents nothing, so nothing would ever finish a frame's work.
    bool offscreen = false;
    // There, the fence after the last frame: waited for at the end of the next one.
    std::unique_ptr<__GLsync, FenceDeleter> last_frame;
    // The swap waits for the display's refresh by itself.
    bool swap_paced = false;
    // Vsync was asked for but the swap does not wait: the run loop paces the frames instead.
    bool pace = false;
};

// Creating the Impl initialises the video subsystem, so a driver has been picked before the first
// statement of the body inspects it.
Window::Window(const WindowSettings& settings) : impl_(std::make_unique<Impl>()) {
    refuse_fallback_without_display();
    impl_->offscreen = video_driver() == "offscreen";
    // Context attributes must be set before the window is created, because SDL picks the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The sizes are minimums: 8 alpha bits are requested only for a transparent window, and 0
    // demands none.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, settings.transparent ? 8 : 0);

    impl_->window.reset(
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         to_pixels(settings.resolution.width),
                         to_pixels(settings.resolution.height), window_flags(settings)));
    if (!impl_->window) {
        throw_sdl_error("Could not create the window");
    }

    const WindowResizeConstraints& limits = settings.resize_constraints;
    SDL_SetWindowMinimumSize(impl_->window.get(), to_pixels(limits.min_width),
                             to_pixels(limits.min_height));
    if (std::isfinite(limits.max_width) || std::isfinite(limits.max_height)) {
        const int max_w = std::isfinite(limits.max_width) ? to_pixels(limits.max_width) : 1 << 16;
        const int max_h = std::isfinite(limits.max_height) ? to_pixels(limits.max_height) : 1 << 16;
        SDL_SetWindowMaximumSize(impl_->window.get(), max_w, max_h);
    }

    // SDL also makes the new context current on this thread, which the swap interval calls below
    // depend on.
    impl_->context.reset(SDL_GL_CreateContext(impl_->window.get()));
    if (!impl_->context) {
        throw_sdl_error("Could not create an OpenGL 3.3 core context");
    }
    // Adaptive vsync first, plain vsync if the driver refuses it. An offscreen swap waits for
    // nothing whatever the interval.
    if (settings.vsync) {
        // An interval of -1 asks for adaptive vsync; 1 is tried only if that call fails.
        const bool synced = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        impl_->swap_paced = synced && !impl_->offscreen;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Offscreen with vsync on, swap_paced is false even if SDL accepted the interval, so pace
    // becomes true. With vsync off both stay false and frames run unthrottled.
    impl_->pace = settings.vsync && !impl_->swap_paced;
}

// Defined here because deleting the Impl needs its complete type, which the header only declares.
Window::~Window() = default;

// Drains SDL's queue completely and keeps the order of arrival, except for a close request, which
// is put at the end.
std::vector<WindowEvent> Window::poll_events() {
    std::vector<WindowEvent> events;
    bool close_requested = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                close_requested = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is not a new press.
                if (event.key.repeat != 0) {
                    // Leaves the switch, not the loop, so the remaining events are still read.
                    break;
                }
                // Keys without an engine name yield an empty optional and produce no event,
                // neither for the press nor for the release.
                if (auto key = detail::key_from_scancode(event.key.keysym.scancode)) {
                    events.emplace_back(KeyboardInput{*key, event.type == SDL_KEYDOWN
                                                                ? ButtonState::Pressed
                                                                : ButtonState::Released});
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                events.emplace_back(
                    MouseButtonInput{detail::mouse_button_from_sdl(event.button.button),
                                     event.type == SDL_MOUSEBUTTONDOWN ? ButtonState::Pressed
                                                                       : ButtonState::Released});
                break;
            case SDL_MOUSEWHEEL: {
                // With natural scrolling SDL delivers the amounts reversed and marks them as
                // flipped. Multiplying by -1 undoes that, so a reported -1.5 becomes 1.5.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                events.emplace_back(MouseWheel{MouseScrollUnit::Line, event.wheel.preciseX * flip,
                                               event.wheel.preciseY * flip});
                break;
            }
            case SDL_MOUSEMOTION:
                events.emplace_back(CursorMoved{
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    // SDL sends this for every size change, by the user or by a call, and follows
                    // it with SDL_WINDOWEVENT_RESIZED only for some of them. Handling that one too
                    // would report the same resize twice.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        events.emplace_back(WindowResized{static_cast<float>(event.window.data1),
                                                          static_cast<float>(event.window.data2)});
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        close_requested = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        events.emplace_back(WindowFocused{true});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        events.emplace_back(WindowFocused{false});
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        events.emplace_back(CursorLeft{});
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    // SDL reports a close both as a window event and as a quit; the engine hears it once.
    if (close_requested) {
        events.emplace_back(WindowCloseRequested{});
    }
    return events;
}

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window.get());
    // Without a real present, Mesa queues every frame's commands and their memory for ever.
    // Waiting for the frame before (rather than this one) lets it finish while this one is
    // built.
    if (impl_->offscreen) {
        // The first frame has no predecessor, so there is nothing to wait for.
        if (impl_->last_frame) {
            // The timeout is in nanoseconds, so the wait lasts one second at most. The flush bit
            // makes sure the fence itself has been submitted.
            glClientWaitSync(impl_->last_frame.get(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        }
        // The new fence is created before reset deletes the old one, so the handle always refers
        // to the newest frame.
        impl_->last_frame.reset(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        // Submits the commands and the fence now, so that the GPU can work on them while the next
        // frame is being built.
        glFlush();
    }
}

// The refresh rate is queried again on each call rather than stored at creation.
std::chrono::nanoseconds Window::frame_interval() const {
    return impl_->pace ? refresh_interval(impl_->window.get()) : std::chrono::nanoseconds(0);
}

glm::uvec2 Window::drawable_size() const {
    if (is_minimized()) {
        return {0u, 0u};
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(impl_->window.get(), &width, &height);
    // Clamping first matters: a negative int cast to unsigned would wrap to a huge size.
    return {static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0))};
}

glm::vec2 Window::logical_size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(impl_->window.get(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

float Window::scale_factor() const {
    const glm::vec2 logical = logical_size();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(impl_->window.get(), &width, &height);
    // A drawable 2560 wide in a window 1280 wide gives 2. If either width is zero the factor is 1,
    // which avoids dividing by zero or returning a scale of 0. Only the widths are compared.
    return logical.x > 0.0f && width > 0 ? static_cast<float>(width) / logical.x : 1.0f;
}

bool Window::is_minimized() const {
    return (SDL_GetWindowFlags(impl_->window.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::set_title(const std::string& title) {
    SDL_SetWindowTitle(impl_->window.get(), title.c_str());
}

std::string Window::title() const {
    return SDL_GetWindowTitle(impl_->window.get());
}

std::string Window::video_driver() const {
    // The name is null while no video driver is initialised, and a std::string must not be built
    // from null.
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

std::string Window::gl_version() const {
    // Needs a current context; glGetString returns null on failure, which becomes an empty string
    // here.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version != nullptr ? version : "";
}

// A context can be current on only one thread at a time, so another thread must release it before
// this call can succeed.
void Window::make_current() {
    if (SDL_GL_MakeCurrent(impl_->window.get(), impl_->context.get()) != 0) {
        throw_sdl_error("Could not make the OpenGL context current");
    }
}

}  // namespace engine
