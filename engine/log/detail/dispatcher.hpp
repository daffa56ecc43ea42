// The process-wide hub that every log call goes through: the output filter, the stderr output and
// the list of live capture sinks. Engine sources only.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/log/capture.hpp"
#include "engine/log/filter.hpp"
#include "engine/log/log.hpp"

namespace spdlog {
class logger;
}

namespace engine::log::detail {

class Dispatcher {
  public:
    // Made on first use and never destroyed, so that logging from static destructors and from
    // threads still running at exit stays safe. The one global of the logging system.
    static Dispatcher& instance();

    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    void write(Level level, std::string_view target, std::string_view message);
    bool enabled(Level level, std::string_view target) const;

    void set_filter(Filter filter);
    Filter filter() const;

    void attach(CaptureSink& sink);
    void detach(CaptureSink& sink);

  private:
    Dispatcher();
    // Call with `mutex_` held.
    void update_lowest();

    mutable std::mutex mutex_;
    Filter filter_;
    std::vector<CaptureSink*> captures_;
    // The lowest level that the filter or any capture takes: anything below returns at once,
    // without the lock.
    std::atomic<std::uint8_t> lowest_{static_cast<std::uint8_t>(Level::Info)};
    std::shared_ptr<spdlog::logger> output_;
};

}  // namespace engine::log::detail
