// Keeps the log records made while it lives, from every thread, so that tests can check what was
// logged, at which level and with which target.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/log.hpp"

namespace engine::log {

namespace detail {
class Dispatcher;
}

struct Record {
    Level level = Level::Info;
    std::string target;
    std::string message;

    friend bool operator==(const Record&, const Record&) = default;
};

// "[warn target] message", as the output shows it.
std::ostream& operator<<(std::ostream& out, const Record& record);

class CaptureSink {
  public:
    // Captures every record at `lowest` or above, whatever the output filter says.
    explicit CaptureSink(Level lowest = Level::Trace);
    ~CaptureSink();
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    // A snapshot, in the order the records were made.
    std::vector<Record> records() const;
    bool contains(Level level, std::string_view target, std::string_view message) const;
    std::size_t count(Level level, std::string_view target, std::string_view message) const;
    // Records at `level`, whatever their target and text.
    std::size_t count(Level level) const;
    void clear();

    Level lowest() const { return lowest_; }

  private:
    friend class detail::Dispatcher;
    void push(Level level, std::string_view target, std::string_view message);

    const Level lowest_;
    mutable std::mutex mutex_;
    std::vector<Record> records_;
};

}  // namespace engine::log
