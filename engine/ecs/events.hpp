// Buffered events: double-buffered per type. An event can be read during the frame it was sent
// in and the next; each reader has its own cursor and sees each event at most once.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/ecs/system.hpp"

namespace engine {

template <class E>
class Events {
  public:
    void send(E event) { newer_.push_back({next_id_++, std::move(event)}); }
    // Drops the older buffer and starts a new one; called once a frame.
    void update() {
        older_.swap(newer_);
        newer_.clear();
    }
    void clear() {
        older_.clear();
        newer_.clear();
    }
    std::size_t len() const { return older_.size() + newer_.size(); }
    bool is_empty() const { return len() == 0; }
    std::uint64_t next_id() const { return next_id_; }

    // Calls `f` for every event with an id at or after `cursor`, oldest first; returns the
    // cursor past the last event.
    template <class F>
    std::uint64_t for_each_from(std::uint64_t cursor, F&& f) const {
        for (const auto& instance : older_) {
            if (instance.id >= cursor) {
                f(instance.event);
            }
        }
        for (const auto& instance : newer_) {
            if (instance.id >= cursor) {
                f(instance.event);
            }
        }
        return next_id_;
    }

    // The oldest event with an id at or after `cursor`, and the cursor just past it; a null
    // event (and `cursor` unchanged) when there is none.
    std::pair<const E*, std::uint64_t> first_from(std::uint64_t cursor) const {
        for (const auto* buffer : {&older_, &newer_}) {
            for (const auto& instance : *buffer) {
                if (instance.id >= cursor) {
                    return {&instance.event, instance.id + 1};
                }
            }
        }
        return {nullptr, cursor};
    }

  private:
    struct Instance {
        std::uint64_t id;
        E event;
    };
    std::vector<Instance> older_;
    std::vector<Instance> newer_;
    std::uint64_t next_id_ = 0;
};

template <class E>
class EventWriter {
  public:
    explicit EventWriter(Events<E>* events) : events_(events) {}
    void send(E event) { events_->send(std::move(event)); }

  private:
    Events<E>* events_;
};

template <class E>
class EventReader {
  public:
    EventReader(const Events<E>* events, std::uint64_t* cursor)
        : events_(events), cursor_(cursor) {}

    // The events this reader has not seen yet, oldest first; marks them read.
    std::vector<const E*> read() {
        std::vector<const E*> out;
        *cursor_ = events_->for_each_from(*cursor_, [&](const E& e) { out.push_back(&e); });
        return out;
    }
    // The oldest event this reader has not seen yet, marked read; null when there is none. The
    // events after it stay unread, for a reader that stops part-way.
    const E* read_next() {
        const auto [event, next] = events_->first_from(*cursor_);
        *cursor_ = next;
        return event;
    }
    std::size_t len() const {
        std::size_t n = 0;
        events_->for_each_from(*cursor_, [&](const E&) { ++n; });
        return n;
    }
    bool is_empty() const { return len() == 0; }
    // Marks every pending event read without looking at it.
    void clear() { *cursor_ = events_->next_id(); }

  private:
    const Events<E>* events_;
    std::uint64_t* cursor_;
};

template <class E>
struct SystemParam<EventWriter<E>> {
    using State = detail::ResourceSlot*;
    static State init(World& world, SystemMeta&) { return &world.resource_slot<Events<E>>(); }
    static bool available(World&, State& slot) { return slot->present(); }
    static EventWriter<E> fetch(World&, State& slot, SystemMeta&) {
        return EventWriter<E>(slot->template get<Events<E>>());
    }
};

template <class E>
struct SystemParam<EventReader<E>> {
    struct State {
        detail::ResourceSlot* slot;
        std::unique_ptr<std::uint64_t> cursor;
    };
    static State init(World& world, SystemMeta&) {
        return {&world.resource_slot<Events<E>>(), std::make_unique<std::uint64_t>(0)};
    }
    static bool available(World&, State& state) { return state.slot->present(); }
    static EventReader<E> fetch(World&, State& state, SystemMeta&) {
        return EventReader<E>(state.slot->template get<Events<E>>(), state.cursor.get());
    }
};

}  // namespace engine
