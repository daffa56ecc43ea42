// The application's type registry: a world resource shared behind a read-write lock, and the
// registration call plugins make while they build.
#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>

#include "engine/app/app.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

// Copies share one registry.
class AppTypeRegistry {
    struct Shared {
        mutable std::shared_mutex lock;
        TypeRegistry registry;
    };

  public:
    class ReadGuard {
      public:
        explicit ReadGuard(const Shared& shared)
            : lock_(shared.lock), registry_(&shared.registry) {}
        const TypeRegistry& operator*() const { return *registry_; }
        const TypeRegistry* operator->() const { return registry_; }

      private:
        std::shared_lock<std::shared_mutex> lock_;
        const TypeRegistry* registry_;
    };
    class WriteGuard {
      public:
        explicit WriteGuard(Shared& shared) : lock_(shared.lock), registry_(&shared.registry) {}
        TypeRegistry& operator*() const { return *registry_; }
        TypeRegistry* operator->() const { return registry_; }

      private:
        std::unique_lock<std::shared_mutex> lock_;
        TypeRegistry* registry_;
    };

    AppTypeRegistry() : shared_(std::make_shared<Shared>()) {}

    ReadGuard read() const { return ReadGuard(*shared_); }
    WriteGuard write() const { return WriteGuard(*shared_); }

  private:
    std::shared_ptr<Shared> shared_;
};

// Registers `T` (and its field types) with the app's registry unless it is registered already,
// creating the registry resource on first use. True when a new entry was made.
template <Reflected T>
bool register_type(App& app) {
    World& world = app.world();
    world.init_resource<AppTypeRegistry>();
    return world.resource<AppTypeRegistry>().write()->register_type<T>();
}

}  // namespace engine
