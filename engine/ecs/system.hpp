// Systems: plain functions whose parameters declare what they read and write. The engine builds
// each parameter from the world every time the system runs (see `SystemParam`).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/ecs/command_queue.hpp"
#include "engine/ecs/tick.hpp"
#include "engine/ecs/world.hpp"

namespace engine {

// What a running system knows about itself.
struct SystemMeta {
    std::string name;
    std::optional<Tick> last_run;  // none until the first run
    Tick this_run = 0;
    CommandQueue commands;        // this system's queued commands
    const void* input = nullptr;  // the value of an `In<T>` or `Trigger<E>` parameter
    std::string missing_param;    // set when a run was skipped

    TickWindow window() const { return {last_run.value_or(this_run - kMaxChangeAge), this_run}; }
};

// Building one parameter. Specialise with:
//   using State = ...;                             per-system state kept between runs
//   static State init(World&, SystemMeta&);
//   static bool available(World&, State&);         false skips the run (a missing resource)
//   static decltype(auto) fetch(World&, State&, SystemMeta&);
template <class P>
struct SystemParam;

class System {
  public:
    virtual ~System() = default;

    const std::string& name() const { return meta_.name; }
    void set_name(std::string name) { meta_.name = std::move(name); }
    virtual bool is_exclusive() const { return false; }

    // Runs the system once unless a parameter is unavailable; returns whether it ran.
    // Queued commands stay in `commands()` for the caller to apply or move on.
    virtual bool run(World& world, const void* input = nullptr) = 0;
    // The bool result of the last run of a condition system.
    bool result() const { return result_; }

    CommandQueue& commands() { return meta_.commands; }
    const SystemMeta& meta() const { return meta_; }

  protected:
    SystemMeta meta_;
    bool result_ = false;
};

namespace detail {

// What an observer run receives: the event and the entity it targets.
struct TriggerInput {
    void* event;
    Entity target;
};

template <class Signature>
struct SignatureTraits {};
template <class R, class... A>
struct SignatureTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct SignatureTraits<R (C::*)(A...) const> : SignatureTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct SignatureTraits<R (C::*)(A...)> : SignatureTraits<R (*)(A...)> {};

// Result and parameter types of a function pointer or a non-generic callable; empty otherwise.
template <class F, class = void>
struct FunctionTraits {};
template <class R, class... A>
struct FunctionTraits<R (*)(A...), void> : SignatureTraits<R (*)(A...)> {};
template <class F>
struct FunctionTraits<F, std::void_t<decltype(&F::operator())>>
    : SignatureTraits<decltype(&F::operator())> {};

template <class P>
using ParamOf = SystemParam<std::remove_cvref_t<P>>;

template <class F, class R, class... Ps>
class FunctionSystem final : public System {
  public:
    explicit FunctionSystem(F f) : f_(std::move(f)) {}

    bool is_exclusive() const override {
        return (std::is_same_v<std::remove_cvref_t<Ps>, World> || ...);
    }

    bool run(World& world, const void* input) override {
        if (!states_) {
            states_.emplace(ParamOf<Ps>::init(world, meta_)...);
        }
        meta_.input = input;
        meta_.this_run = world.increment_change_tick();
        if (!all_available(world, std::index_sequence_for<Ps...>{})) {
            return false;
        }
        invoke(world, std::index_sequence_for<Ps...>{});
        meta_.last_run = meta_.this_run;
        return true;
    }

  private:
    template <std::size_t... I>
    bool all_available(World& world, std::index_sequence<I...>) {
        bool ok = true;
        (check_one<I>(world, ok), ...);
        return ok;
    }
    template <std::size_t I>
    void check_one(World& world, bool& ok) {
        using P = std::tuple_element_t<I, std::tuple<Ps...>>;
        if (ok && !ParamOf<P>::available(world, std::get<I>(*states_))) {
            ok = false;
            meta_.missing_param = type_name(typeid(std::remove_cvref_t<P>));
        }
    }
    template <std::size_t... I>
    void invoke(World& world, std::index_sequence<I...>) {
        if constexpr (std::is_same_v<R, bool>) {
            result_ = f_(ParamOf<Ps>::fetch(world, std::get<I>(*states_), meta_)...);
        } else {
            f_(ParamOf<Ps>::fetch(world, std::get<I>(*states_), meta_)...);
        }
    }

    F f_;
    std::optional<std::tuple<typename ParamOf<Ps>::State...>> states_;
};

template <class F, class R, class Tuple>
struct MakeFunctionSystem;
template <class F, class R, class... Ps>
struct MakeFunctionSystem<F, R, std::tuple<Ps...>> {
    using type = FunctionSystem<F, R, Ps...>;
};

}  // namespace detail

// Anything `make_system` accepts: a function, a function pointer or a non-generic lambda.
template <class F>
concept SystemFunction = requires {
    typename detail::FunctionTraits<std::decay_t<F>>::Args;
};

template <SystemFunction F>
std::shared_ptr<System> make_system(F&& f, std::string name = {}) {
    using D = std::decay_t<F>;
    using Traits = detail::FunctionTraits<D>;
    using S = typename detail::MakeFunctionSystem<D, typename Traits::Result,
                                                  typename Traits::Args>::type;
    auto system = std::make_shared<S>(D(std::forward<F>(f)));
    system->set_name(name.empty() ? detail::type_name(typeid(D)) : std::move(name));
    return system;
}

// ---- the whole world, for exclusive systems ----
template <>
struct SystemParam<World> {
    struct State {};
    static State init(World&, SystemMeta&) { return {}; }
    static bool available(World&, State&) { return true; }
    static World& fetch(World& world, State&, SystemMeta&) { return world; }
};

// ---- the input value of a one-off run ----
template <class T>
struct In {
    const T& value;
    const T& operator*() const { return value; }
    const T* operator->() const { return &value; }
};
template <class T>
struct SystemParam<In<T>> {
    struct State {};
    static State init(World&, SystemMeta&) { return {}; }
    static bool available(World&, State&) { return true; }
    static In<T> fetch(World&, State&, SystemMeta& meta) {
        return In<T>{*static_cast<const T*>(meta.input)};
    }
};

// ---- per-system state ----
template <class T>
class Local {
  public:
    explicit Local(T* value) : value_(value) {}
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

  private:
    T* value_;
};
template <class T>
struct SystemParam<Local<T>> {
    using State = std::unique_ptr<T>;
    static State init(World&, SystemMeta&) { return std::make_unique<T>(); }
    static bool available(World&, State&) { return true; }
    static Local<T> fetch(World&, State& state, SystemMeta&) { return Local<T>(state.get()); }
};

}  // namespace engine
