// Window events into ECS events, the window's state into WindowInfo, and the frame loop.
#include "engine/window/window_plugin.hpp"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <variant>

#include "engine/app/app.hpp"
#include "engine/input/input_events.hpp"
#include "engine/input/input_plugin.hpp"
#include "engine/render/render_context.hpp"
#include "engine/window/detail/frame_pacer.hpp"
#include "engine/window/window_events.hpp"
#include "engine/window/window_info.hpp"

namespace engine {

namespace {

// Merges several lambdas into one visitor: it inherits from each, and the using line brings all
// their call operators into one overload set. std::visit needs a match for each alternative, so a
// new WindowEvent type without a handler fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the compiler deduce the base types from the lambdas, whose types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The window's size as it is now; the physical size keeps its last value while minimised.
WindowInfo measure(const Window& window, const WindowInfo& previous) {
    // Starting from the previous value carries the cursor position through, as nothing here
    // measures it.
    WindowInfo info = previous;
    info.logical_size = window.logical_size();
    // While minimised, drawable_size() returns (0, 0); storing that would hand a zero-sized
    // surface to readers of WindowInfo.
    if (!window.is_minimized()) {
        info.physical_size = window.drawable_size();
        info.scale_factor = window.scale_factor();
    }
    return info;
}

// Compares field by field and exactly. A field added to WindowInfo must be added here too, or a
// change in it alone would not be published.
bool same(const WindowInfo& a, const WindowInfo& b) {
    return a.logical_size == b.logical_size && a.scale_factor == b.scale_factor &&
           a.physical_size == b.physical_size && a.cursor_position == b.cursor_position;
}

void poll_window_events(ResMut<RenderContext> context, ResMut<WindowInfo> info,
                        EventWriter<KeyboardInput> keys, EventWriter<MouseButtonInput> buttons,
                        EventWriter<MouseWheel> wheels, EventWriter<CursorMoved> cursor_moves,
                        EventWriter<CursorLeft> cursor_leaves, EventWriter<WindowResized> resizes,
                        EventWriter<WindowFocused> focus, EventWriter<WindowCloseRequested> closes,
                        EventWriter<AppExit> exit) {
    Window& window = context.bypass_change_detection().window();
    // Changes are collected in a copy, so the resource is written once at most, after all events
    // are handled.
    WindowInfo next = *info;
    for (WindowEvent& event : window.poll_events()) {
        std::visit(Overloaded{
                       [&](const KeyboardInput& e) { keys.send(e); },
                       [&](const MouseButtonInput& e) { buttons.send(e); },
                       [&](const MouseWheel& e) { wheels.send(e); },
                       [&](const CursorMoved& e) {
                           // The last event decides: a move followed by a leave in the same poll
                           // ends with no position, yet both events are sent.
                           next.cursor_position = e.position;
                           cursor_moves.send(e);
                       },
                       [&](const CursorLeft& e) {
                           next.cursor_position.reset();
                           cursor_leaves.send(e);
                       },
                       [&](const WindowResized& e) { resizes.send(e); },
                       [&](const WindowFocused& e) { focus.send(e); },
                       [&](const WindowCloseRequested& e) {
                           closes.send(e);
                           exit.send(AppExit::success());
                       },
                   },
                   event);
    }
    // The size is measured after the queue is drained rather than taken from WindowResized, so
    // several resizes in one poll still end with the current size.
    next = measure(window, next);
    // Writing only on a difference keeps an idle frame from marking WindowInfo as changed.
    if (!same(next, *info)) {
        info.set(next);
    }
}

// Runs frames until an exit is requested. A minimised window presents nothing, so nothing
// paces the loop: it naps instead of spinning. Where the swap does not wait for the display,
// the loop waits out the rest of each refresh interval itself.
AppExit run_window_loop(App& app) {
    // Lives outside the loop because it remembers when the last frame started.
    detail::FramePacer pacer;
    for (;;) {
        app.update();
        // Checked right after the update, so the frame that requests the exit is completed but no
        // wait or further frame follows.
        if (std::optional<AppExit> exit = app.should_exit()) {
            return *exit;
        }
        const auto* context = app.world().get_resource<RenderContext>();
        if (context == nullptr) {
            continue;
        }
        if (context->window().is_minimized()) {
            // Updates go on at no more than about 100 per second, which keeps events polled so
            // that restoring the window is noticed.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // With an interval of 16 ms, a frame started at 0 and done at 5 sleeps until 16; one done
        // at 20 continues at once, and the next slot is 36. A zero interval returns the current
        // time, so there is no sleep.
        std::this_thread::sleep_until(
            pacer.next_start(detail::FramePacer::Clock::now(), context->window().frame_interval()));
    }
}

}  // namespace

void WindowPlugin::build(App& app) {
    // Declared outside the try block so that it outlives it; only failures while opening are
    // rewrapped with the window's title.
    std::optional<RenderContext> context;
    try {
        context.emplace(primary_window);
    } catch (const std::exception& error) {
        throw std::runtime_error("The window \"" + primary_window.title +
                                 "\" could not be opened: " + error.what());
    }
    WindowInfo info;
    info.cursor_position.reset();
    // Measured before the context is moved into the app, so WindowInfo holds real sizes before the
    // first poll.
    info = measure(context->window(), info);
    app.insert_resource(std::move(*context));
    app.insert_resource(info);

    app.add_event<KeyboardInput>();
    app.add_event<MouseButtonInput>();
    app.add_event<MouseWheel>();
    app.add_event<CursorMoved>();
    app.add_event<CursorLeft>();
    app.add_event<WindowResized>();
    app.add_event<WindowFocused>();
    app.add_event<WindowCloseRequested>();
    app.configure_sets(PreUpdate, sets(WindowSet::Poll, InputSet::Apply).chain());
    app.add_systems(
        PreUpdate,
        SystemConfigs(poll_window_events).named("poll_window_events").in_set(WindowSet::Poll));
    // Only registers the loop; frames start when the app calls its runner.
    app.set_runner(run_window_loop);
}

}  // namespace engine
