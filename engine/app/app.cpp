// The application: plugin bookkeeping, the frame's schedule order and one-off system runs.
#include "engine/app/app.hpp"

#include <cstdio>

#include "engine/log/log.hpp"

#include <dlfcn.h>

namespace engine {

// Takes an application from set-up through its frames. Each plugin is built as soon as it is
// added, then all are finished and cleaned up once before the first frame, after which `update`
// runs the frame schedules in a fixed order. The schedules are themselves a resource in the world,
// so the app and free functions such as `run_schedule` reach the same ones. Exit requests are
// collected at the end of a frame, and the last functions run single systems outside schedules and
// map the main routine's outcome to a process status.
std::string Plugin::name() const {
    return detail::type_name(typeid(*this));
}

// `dladdr` yields the linker symbol, which for a C++ function is the mangled name. It finds no
// symbol for a function absent from the dynamic symbol table, and then the address serves as the
// name.
std::string FunctionPlugin::name() const {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(f_), &info) != 0 && info.dli_sname != nullptr) {
        return info.dli_sname;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "plugin@%p", reinterpret_cast<void*>(f_));
    return buffer;
}

namespace {
// Array order is run order. `Startup` is left out because it runs once, not per frame.
const ScheduleLabel* const kFrameSchedules[] = {&First,      &PreUpdate, &StateTransition, &Update,
                                                &PostUpdate, &Last,      &Render};
}

App::App() {
    world_.insert_resource(Schedules{});
    auto& schedules = world_.resource<Schedules>();
    schedules.entry(Startup);
    for (const ScheduleLabel* label : kFrameSchedules) {
        schedules.entry(*label);
    }
    // Must follow the insertion of `Schedules`, because registering an event adds a system to
    // `First`.
    add_event<AppExit>();
}

App::~App() = default;

void App::add_boxed_plugin(std::unique_ptr<Plugin> plugin) {
    if (setup_finished_) {
        throw std::logic_error("plugin " + plugin->name() +
                               " cannot be added after the app finished its set-up");
    }
    const std::string name = plugin->name();
    // Function plugins all share one C++ type, so they are told apart by address; the insertion
    // doubles as the duplicate test.
    if (auto* f = dynamic_cast<FunctionPlugin*>(plugin.get())) {
        if (!function_plugins_.insert(f->function()).second) {
            throw std::logic_error("plugin " + name + " was already added to the app");
        }
    } else if (plugin->is_unique() && plugin_names_.contains(name)) {
        throw std::logic_error("plugin " + name + " was already added to the app");
    }
    plugin_names_.insert(name);
    // The plugin is stored before it is built, so its `build` may add further plugins: the
    // reference is to the heap object and survives growth of the vector.
    Plugin& added = *plugins_.emplace_back(std::move(plugin));
    added.build(*this);
}

App& App::add_plugins(PluginFunction plugin) {
    add_boxed_plugin(std::make_unique<FunctionPlugin>(plugin));
    return *this;
}

App& App::add_plugins(PluginGroup group) {
    for (auto& plugin : group.take()) {
        add_boxed_plugin(std::move(plugin));
    }
    return *this;
}

Schedule& App::schedule(const ScheduleLabel& label) {
    return world_.resource<Schedules>().entry(label);
}

App& App::add_systems(const ScheduleLabel& label, SystemConfigs configs) {
    schedule(label).add_systems(std::move(configs));
    return *this;
}

App& App::configure_sets(const ScheduleLabel& label, const SetConfigs& configs) {
    schedule(label).configure_sets(configs);
    return *this;
}

App& App::set_runner(Runner runner) {
    runner_ = std::move(runner);
    return *this;
}

void App::finish_setup() {
    if (setup_finished_) {
        return;
    }
    for (auto& plugin : plugins_) {
        plugin->finish(*this);
    }
    // A separate loop, so every plugin has finished before the first cleanup.
    for (auto& plugin : plugins_) {
        plugin->cleanup(*this);
    }
    setup_finished_ = true;
}

void App::update() {
    finish_setup();
    if (!started_) {
        started_ = true;
        // The first update runs this schedule twice: here, ahead of `Startup`, and again in the
        // frame loop below.
        run_schedule(world_, StateTransition);
        run_schedule(world_, Startup);
    }
    for (const ScheduleLabel* label : kFrameSchedules) {
        run_schedule(world_, *label);
    }
    if (auto* events = world_.get_resource<Events<AppExit>>()) {
        // The cursor resumes after the events already read. The first request is kept unless it is
        // a success and an error follows: success, error 3, error 5 leaves 3.
        exit_cursor_ = events->for_each_from(exit_cursor_, [&](const AppExit& e) {
            if (!exit_ || (exit_->is_success() && e.is_error())) {
                exit_ = e;
            }
        });
    }
}

std::optional<AppExit> App::should_exit() {
    return exit_;
}

AppExit App::run() {
    finish_setup();
    if (runner_) {
        return runner_(*this);
    }
    // Without a runner the app runs exactly one frame.
    update();
    return exit_.value_or(AppExit::success());
}

namespace {
void warn_skipped(const System& system) {
    log::warn("engine::ecs::system", "System " + system.name() +
                                         " did not run because it requested inaccessible system "
                                         "parameter " +
                                         system.meta().missing_param);
}
}  // namespace

bool run_system_once_with(World& world, const std::shared_ptr<System>& system, const void* input) {
    const bool ran = system->run(world, input);
    if (!ran) {
        warn_skipped(*system);
        return false;
    }
    // Applied at once, as no schedule sync point follows; the changes are in place when the caller
    // gets true.
    system->commands().apply(world);
    return true;
}

bool run_system_once(World& world, const std::shared_ptr<System>& system) {
    return run_system_once_with(world, system, nullptr);
}

int run_main(const std::function<AppExit()>& main_routine) {
    try {
        return main_routine().code;
    } catch (const std::exception& error) {
        log::error("engine::app", std::string("the application failed: ") + error.what());
        return kPanicExitStatus;
    } catch (...) {
        log::error("engine::app", "the application failed with an unknown error");
        return kPanicExitStatus;
    }
}

}  // namespace engine
