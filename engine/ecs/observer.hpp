// Observers: systems that run when an event is triggered, globally or at one entity. An
// observer's first parameter is `Trigger<E>`; its other parameters are ordinary ones.
#pragma once

#include <typeindex>
#include <utility>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/system.hpp"

namespace engine {

namespace detail {}  // namespace detail

template <class E>
class Trigger {
  public:
    Trigger(E* event, Entity target) : event_(event), target_(target) {}
    const E& event() const { return *event_; }
    E& event_mut() { return *event_; }
    // The targeted entity, or the placeholder for a global trigger.
    Entity target() const { return target_; }

  private:
    E* event_;
    Entity target_;
};

template <class E>
struct SystemParam<Trigger<E>> {
    struct State {};
    static State init(World&, SystemMeta&) { return {}; }
    static bool available(World&, State&) { return true; }
    static Trigger<E> fetch(World&, State&, SystemMeta& meta) {
        const auto* input = static_cast<const detail::TriggerInput*>(meta.input);
        return Trigger<E>(static_cast<E*>(input->event), input->target);
    }
};

namespace detail {
template <class Args>
struct FirstArg;
template <class A, class... Rest>
struct FirstArg<std::tuple<A, Rest...>> {
    using type = std::remove_cvref_t<A>;
};
template <class T>
struct TriggerEvent;
template <class E>
struct TriggerEvent<Trigger<E>> {
    using type = E;
};
template <class F>
using EventOfObserver = typename TriggerEvent<
    typename FirstArg<typename FunctionTraits<std::decay_t<F>>::Args>::type>::type;
}  // namespace detail

// Adds a global observer directly to the world.
template <class F>
std::uint64_t add_observer(World& world, F&& observer) {
    using E = detail::EventOfObserver<F>;
    return world.add_observer(typeid(E), std::nullopt, make_system(std::forward<F>(observer)));
}

template <class F>
EntityCommands& EntityCommands::observe(F&& observer) {
    using E = detail::EventOfObserver<F>;
    auto system = make_system(std::forward<F>(observer));
    const Entity e = entity_;
    commands_->push([system, e](World& w) {
        if (w.is_alive(e)) {
            w.add_observer(typeid(E), e, system);
        }
    });
    return *this;
}

template <class F>
void Commands::add_observer(F&& observer) {
    using E = detail::EventOfObserver<F>;
    auto system = make_system(std::forward<F>(observer));
    push([system](World& w) { w.add_observer(typeid(E), std::nullopt, system); });
}

}  // namespace engine
