// The dispatcher: filters, prints through spdlog to stderr and feeds the capture sinks.
#include "engine/log/detail/dispatcher.hpp"

#include <algorithm>
#include <string>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::log::detail {

namespace {

spdlog::level::level_enum to_spdlog(Level level) {
    switch (level) {
        case Level::Trace:
            return spdlog::level::trace;
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators, which is printed as an error.
    return spdlog::level::err;
}

}  // namespace

Dispatcher& Dispatcher::instance() {
    static Dispatcher* const dispatcher = new Dispatcher();
    return *dispatcher;
}

Dispatcher::Dispatcher() {
    // A logger of our own, kept out of spdlog's registry; our filter decides, so it takes all.
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    sink->set_color(spdlog::level::trace, "");
    sink->set_color(spdlog::level::debug, "");
    sink->set_color(spdlog::level::info, "");
    output_ = std::make_shared<spdlog::logger>("spirewalk", std::move(sink));
    // Only the message and the colour range around it: write() has already put the level and
    // target into the line.
    output_->set_pattern("%^%v%$");
    output_->set_level(spdlog::level::trace);
    // Needs no lock, since no other thread can reach the instance until its construction ends.
    update_lowest();
}

void Dispatcher::write(Level level, std::string_view target, std::string_view message) {
    // Relaxed order is enough because no other data is read on the strength of this value; the
    // filter and sinks are read under the lock. A record racing with set_filter() or attach() may
    // still be judged by the old threshold.
    if (static_cast<std::uint8_t>(level) < lowest_.load(std::memory_order_relaxed)) {
        return;
    }
    bool to_output = false;
    {
        std::lock_guard lock(mutex_);
        to_output = filter_.allows(level, target);
        for (CaptureSink* sink : captures_) {
            if (level >= sink->lowest()) {
                sink->push(level, target, message);
            }
        }
    }
    // Printing happens after the lock is released, so slow output does not hold up other threads.
    // Lines from two threads may therefore print in another order than the sinks stored them.
    if (to_output) {
        std::string line;
        line.reserve(target.size() + message.size() + 10u);
        line.append("[").append(to_string(level));
        if (!target.empty()) {
            line.append(" ").append(target);
        }
        line.append("] ").append(message);
        // Passed as a finished string view, not as a format string, so braces in the message print
        // as they are.
        output_->log(to_spdlog(level), spdlog::string_view_t(line.data(), line.size()));
    }
}

bool Dispatcher::enabled(Level level, std::string_view target) const {
    if (static_cast<std::uint8_t>(level) < lowest_.load(std::memory_order_relaxed)) {
        return false;
    }
    // Passing the threshold is not enough. With a default of Info and a Debug directive for
    // "engine::assets", the threshold is Debug, yet a debug record for "engine::audio" is refused
    // here unless a sink takes it.
    std::lock_guard lock(mutex_);
    if (filter_.allows(level, target)) {
        return true;
    }
    return std::any_of(captures_.begin(), captures_.end(),
                       [level](const CaptureSink* sink) { return level >= sink->lowest(); });
}

void Dispatcher::set_filter(Filter filter) {
    std::lock_guard lock(mutex_);
    filter_ = std::move(filter);
    update_lowest();
}

Filter Dispatcher::filter() const {
    std::lock_guard lock(mutex_);
    return filter_;
}

void Dispatcher::attach(CaptureSink& sink) {
    std::lock_guard lock(mutex_);
    captures_.push_back(&sink);
    update_lowest();
}

void Dispatcher::detach(CaptureSink& sink) {
    std::lock_guard lock(mutex_);
    captures_.erase(std::remove(captures_.begin(), captures_.end(), &sink), captures_.end());
    // Raises the threshold again when the most verbose sink leaves: with the filter at Info,
    // detaching a lone Trace sink moves it from Trace back to Info.
    update_lowest();
}

void Dispatcher::update_lowest() {
    Level lowest = filter_.lowest();
    for (const CaptureSink* sink : captures_) {
        lowest = std::min(lowest, sink->lowest());
    }
    lowest_.store(static_cast<std::uint8_t>(lowest), std::memory_order_relaxed);
}

}  // namespace engine::log::detail
