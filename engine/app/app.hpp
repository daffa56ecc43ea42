// The application: a world, its schedules and plugins, and the runner that drives frames.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/app/condition.hpp"
#include "engine/app/exit.hpp"
#include "engine/app/labels.hpp"
#include "engine/app/plugin.hpp"
#include "engine/app/schedule.hpp"
#include "engine/app/state.hpp"
#include "engine/app/system_config.hpp"
#include "engine/ecs/ecs.hpp"

namespace engine {

class App {
  public:
    using Runner = std::function<AppExit(App&)>;

    // An app with the standard schedules, the exit event and nothing else.
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    World& world() { return world_; }

    // ---- plugins ----
    template <class P>
    requires std::derived_from<P, Plugin> App& add_plugins(P plugin) {
        add_boxed_plugin(std::make_unique<P>(std::move(plugin)));
        return *this;
    }
    App& add_plugins(PluginFunction plugin);
    App& add_plugins(PluginGroup group);
    // Several plugins (or groups) in order.
    template <class A, class B, class... Rest>
    App& add_plugins(A a, B b, Rest... rest) {
        add_plugins(std::move(a));
        add_plugins(std::move(b));
        (add_plugins(std::move(rest)), ...);
        return *this;
    }
    bool is_plugin_added(const std::string& name) const { return plugin_names_.contains(name); }

    // ---- systems and sets ----
    App& add_systems(const ScheduleLabel& schedule, SystemConfigs configs);
    App& configure_sets(const ScheduleLabel& schedule, const SetConfigs& configs);
    Schedule& schedule(const ScheduleLabel& label);

    // ---- resources, events, observers, states ----
    template <class T>
    App& init_resource() {
        world_.init_resource<T>();
        return *this;
    }
    template <class T>
    App& insert_resource(T value) {
        world_.insert_resource(std::move(value));
        return *this;
    }
    // Registers an event type: its buffers and their per-frame advance in `First`.
    template <class E>
    App& add_event() {
        if (!world_.contains_resource<Events<E>>()) {
            world_.insert_resource(Events<E>{});
            add_systems(First, SystemConfigs([](ResMut<Events<E>> events) {
                                   events.bypass_change_detection().update();
                               }).named("event_update"));
        }
        return *this;
    }
    template <class F>
    App& add_observer(F&& observer) {
        engine::add_observer(world_, std::forward<F>(observer));
        return *this;
    }
    // Installs a state type with its initial value, entered in the first update.
    template <class S>
    App& insert_state(S initial) {
        world_.insert_resource(State<S>{initial});
        world_.insert_resource(NextState<S>{});
        add_systems(
            StateTransition,
            SystemConfigs(detail::apply_state_transition<S>).named("apply_state_transition"));
        return *this;
    }
    template <class S>
    App& init_state() {
        return insert_state(S{});
    }
    template <class S>
    App& enable_state_scoped_entities() {
        world_.init_resource<detail::StateScopingEnabled<S>>();
        return *this;
    }

    // ---- running ----
    App& set_runner(Runner runner);
    // Finishes the plugins' set-up and hands control to the runner.
    AppExit run();
    // One frame: in the first, the initial state entry and `Startup` come first.
    void update();
    // The first exit request sent so far (an error wins over success).
    std::optional<AppExit> should_exit();
    // Finishes the plugins' set-up (also done by the first `update`); no plugin can be added
    // afterwards.
    void finish_setup();

  private:
    void add_boxed_plugin(std::unique_ptr<Plugin> plugin);

    World world_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    std::unordered_set<std::string> plugin_names_;
    std::unordered_set<PluginFunction> function_plugins_;
    bool setup_finished_ = false;
    bool started_ = false;
    Runner runner_;
    std::uint64_t exit_cursor_ = 0;
    std::optional<AppExit> exit_;
};

// Runs a system once against the world, applies its commands and returns whether it ran. When
// a parameter is unavailable (a missing resource) the run is skipped with a warning.
bool run_system_once(World& world, const std::shared_ptr<System>& system);
template <SystemFunction F>
bool run_system_once(World& world, F&& f, std::string name = {}) {
    return run_system_once(world, make_system(std::forward<F>(f), std::move(name)));
}
// The same with an input value, read by the system's `In<T>` parameter.
bool run_system_once_with(World& world, const std::shared_ptr<System>& system, const void* input);
template <SystemFunction F, class T>
bool run_system_once_with(World& world, F&& f, const T& input, std::string name = {}) {
    return run_system_once_with(world, make_system(std::forward<F>(f), std::move(name)), &input);
}

// The process entry: runs `main_routine`, turning its exit into a process status (success 0,
// an error its code) and an escaping exception into status 101.
int run_main(const std::function<AppExit()>& main_routine);

}  // namespace engine
