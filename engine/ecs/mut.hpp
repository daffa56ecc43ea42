// Write access that records a change only when the value is actually written.
#pragma once

#include <utility>

#include "engine/ecs/tick.hpp"

namespace engine {

// Reading through `*` or `->` leaves no change mark; `write()` and `set()` do.
template <class T>
class Mut {
  public:
    Mut(T* value, ComponentTicks* ticks, TickWindow window)
        : value_(value), ticks_(ticks), window_(window) {}

    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_; }
    const T& get() const { return *value_; }

    // Marks the value changed (also when the caller writes back the same value).
    T& write() {
        ticks_->changed = window_.this_run;
        return *value_;
    }
    void set(T value) { write() = std::move(value); }
    // Mutable access that leaves no change mark, for bookkeeping nobody observes.
    T& bypass_change_detection() { return *value_; }

    bool is_changed() const { return ticks_->is_changed(window_.last_run, window_.this_run); }
    bool is_added() const { return ticks_->is_added(window_.last_run, window_.this_run); }

  private:
    T* value_;
    ComponentTicks* ticks_;
    TickWindow window_;
};

}  // namespace engine
