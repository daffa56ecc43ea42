// Capture sinks: attach on construction, detach on destruction, keep records under a lock.
#include "engine/log/capture.hpp"

#include <algorithm>
#include <ostream>

#include "engine/log/detail/dispatcher.hpp"

namespace engine::log {

std::ostream& operator<<(std::ostream& out, const Record& record) {
    return out << '[' << to_string(record.level) << ' ' << record.target << "] " << record.message;
}

CaptureSink::CaptureSink(Level lowest) : lowest_(lowest) {
    // Members are initialised before this body runs, so the dispatcher can read lowest_ and other
    // threads may push records as soon as the sink is attached.
    detail::Dispatcher::instance().attach(*this);
}

CaptureSink::~CaptureSink() {
    // Detaching takes the dispatcher's mutex, which write() holds while it pushes. Once this
    // returns, no thread is inside push() and the members can be destroyed.
    detail::Dispatcher::instance().detach(*this);
}

std::vector<Record> CaptureSink::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

bool CaptureSink::contains(Level level, std::string_view target, std::string_view message) const {
    // No lock here: count() takes mutex_ itself, and a std::mutex must not be locked twice by one
    // thread.
    return count(level, target, message) > 0u;
}

std::size_t CaptureSink::count(Level level, std::string_view target,
                               std::string_view message) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [&](const Record& record) {
            return record.level == level && record.target == target && record.message == message;
        }));
}

std::size_t CaptureSink::count(Level level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(),
                      [&](const Record& record) { return record.level == level; }));
}

void CaptureSink::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

void CaptureSink::push(Level level, std::string_view target, std::string_view message) {
    // Dispatcher::write() calls this with its own mutex held, so the lock order is dispatcher
    // first, then sink. Calling the dispatcher while holding mutex_ would reverse that order and
    // could deadlock.
    std::lock_guard lock(mutex_);
    // The views are copied into strings because the record outlives the call.
    records_.push_back(Record{level, std::string(target), std::string(message)});
}

}  // namespace engine::log
