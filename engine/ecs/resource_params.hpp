// Resource parameters: `Res<T>` reads, `ResMut<T>` writes; a system with either is skipped while
// the resource is missing. `OptRes<T>` and `OptResMut<T>` tolerate a missing resource.
#pragma once

#include "engine/ecs/mut.hpp"
#include "engine/ecs/system.hpp"

namespace engine {

// Hands systems their access to world resources. A system's first run resolves a parameter to a
// `ResourceSlot` address and keeps it as state; a run then asks `available` and, if no parameter
// refuses, `fetch` wraps the slot's value, its ticks and the system's tick window in a small view.
// The views own nothing, so they are valid only while the slot keeps that value.
template <class T>
class Res {
  public:
    Res(const T* value, const ComponentTicks* ticks, TickWindow window)
        : value_(value), ticks_(ticks), window_(window) {}
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_; }
    const T& get() const { return *value_; }
    // With last_run 10 and this_run 20, a change at tick 12 counts, since 20 - 10 is more than 20
    // - 12; one at tick 10 does not, as equal ages fail the test.
    bool is_changed() const { return ticks_->is_changed(window_.last_run, window_.this_run); }
    bool is_added() const { return ticks_->is_added(window_.last_run, window_.this_run); }

  private:
    const T* value_;
    const ComponentTicks* ticks_;
    TickWindow window_;
};

// Reads leave no change mark; `write()` and `set()` mark the resource changed.
template <class T>
using ResMut = Mut<T>;

template <class T>
class OptRes {
  public:
    OptRes() = default;
    explicit OptRes(Res<T> res) : res_(res) {}
    // Must be true before `*`, `->` or `res()` is used: they dereference the optional unchecked,
    // which is undefined when it is empty.
    explicit operator bool() const { return res_.has_value(); }
    const T& operator*() const { return **res_; }
    const T* operator->() const { return res_->operator->(); }
    const Res<T>& res() const { return *res_; }

  private:
    std::optional<Res<T>> res_;
};

template <class T>
class OptResMut {
  public:
    OptResMut() = default;
    explicit OptResMut(Mut<T> res) : res_(res) {}
    explicit operator bool() const { return res_.has_value(); }
    const T& operator*() const { return **res_; }
    const T* operator->() const { return res_->operator->(); }
    Mut<T>& res() { return *res_; }
    T& write() { return res_->write(); }

  private:
    std::optional<Mut<T>> res_;
};

namespace detail {
// `init` stores only the slot's address, so a resource that comes or goes between runs is noticed
// by `available` without a new lookup, and `fetch` relies on that check.
template <class T>
struct ResourceParamBase {
    using State = ResourceSlot*;
    static State init(World& world, SystemMeta&) { return &world.resource_slot<T>(); }
    static bool available(World&, State& slot) { return slot->present(); }
};
// `available` never refuses, so a specialisation built on this has to test `present()` in `fetch`
// before touching the value.
template <class T>
struct OptionalResourceParamBase {
    using State = ResourceSlot*;
    static State init(World& world, SystemMeta&) { return &world.resource_slot<T>(); }
    static bool available(World&, State&) { return true; }
};
}  // namespace detail

template <class T>
struct SystemParam<Res<T>> : detail::ResourceParamBase<T> {
    static Res<T> fetch(World&, detail::ResourceSlot* slot, SystemMeta& meta) {
        return Res<T>(slot->template get<T>(), &slot->ticks, meta.window());
    }
};
template <class T>
struct SystemParam<Mut<T>> : detail::ResourceParamBase<T> {
    static Mut<T> fetch(World&, detail::ResourceSlot* slot, SystemMeta& meta) {
        return Mut<T>(slot->template get<T>(), &slot->ticks, meta.window());
    }
};
template <class T>
struct SystemParam<OptRes<T>> : detail::OptionalResourceParamBase<T> {
    static OptRes<T> fetch(World&, detail::ResourceSlot* slot, SystemMeta& meta) {
        if (!slot->present()) {
            return {};
        }
        return OptRes<T>(Res<T>(slot->template get<T>(), &slot->ticks, meta.window()));
    }
};
template <class T>
struct SystemParam<OptResMut<T>> : detail::OptionalResourceParamBase<T> {
    static OptResMut<T> fetch(World&, detail::ResourceSlot* slot, SystemMeta& meta) {
        if (!slot->present()) {
            return {};
        }
        return OptResMut<T>(Mut<T>(slot->template get<T>(), &slot->ticks, meta.window()));
    }
};

}  // namespace engine
