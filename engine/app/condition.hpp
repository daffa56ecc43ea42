// Run conditions: systems that return bool and decide whether a system (or a group or a set)
// runs. Each use of a condition is its own system with its own change ticks. Combine them with
// `&&`, `||` and `!`; `&&` and `||` do not run the right side when the left decides.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/ecs/resource_params.hpp"
#include "engine/ecs/system.hpp"

namespace engine {

class Condition {
  public:
    using Factory = std::function<std::shared_ptr<System>()>;

    template <SystemFunction F>
    Condition(F f)  // NOLINT: conditions are written as plain functions
        : factory_([f]() { return make_system(f, "condition"); }) {}
    explicit Condition(Factory factory) : factory_(std::move(factory)) {}

    // A fresh condition system for one use.
    std::shared_ptr<System> instantiate() const { return factory_(); }

    friend Condition operator&&(Condition a, Condition b);
    friend Condition operator||(Condition a, Condition b);
    friend Condition operator!(Condition a);

  private:
    Factory factory_;
};

// Runs a condition system and reads its answer; a condition that cannot run (a missing
// resource) answers false.
bool evaluate_condition(System& condition, World& world);

template <class T>
Condition resource_exists() {
    return Condition([](OptRes<T> r) { return static_cast<bool>(r); });
}
template <class T>
Condition resource_changed() {
    return Condition([](OptRes<T> r) { return r && r.res().is_changed(); });
}
template <class T>
Condition resource_added() {
    return Condition([](OptRes<T> r) { return r && r.res().is_added(); });
}
template <class T>
Condition resource_exists_and_changed() {
    return resource_changed<T>();
}

}  // namespace engine
