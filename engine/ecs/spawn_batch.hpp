// Spawning entities of one shape: the storages of the given components and of the defaults they
// require are looked up once, and each spawn only appends. Included by world.hpp.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/ecs/entity.hpp"
#include "engine/ecs/required.hpp"
#include "engine/ecs/storage.hpp"
#include "engine/ecs/world.hpp"

namespace engine {

// Each `spawn` makes a new entity with one value of every `C` (distinct types), then the
// required components that none of them provides, with their defaults, exactly as
// `World::spawn` does. The world must outlive the batch.
template <class... C>
class SpawnBatch {
    static_assert(detail::all_distinct<C...>, "a spawned entity holds one value per type");
    static_assert((std::is_same_v<C, std::remove_cvref_t<C>> && ...),
                  "SpawnBatch takes plain component types");

  public:
    explicit SpawnBatch(World& world)
        : world_(&world),
          given_(&world.storage<C>()...),
          defaults_(storages(detail::MissingRequired<C...>{})) {}

    template <class... A>
    Entity spawn(A&&... components) {
        static_assert(sizeof...(A) == sizeof...(C), "one value per component type");
        const Entity entity = world_->spawn_empty();
        const Tick tick = world_->change_tick();
        insert_given(entity.index, tick, std::index_sequence_for<C...>{},
                     std::forward<A>(components)...);
        insert_defaults(entity.index, tick, detail::MissingRequired<C...>{});
        return entity;
    }

  private:
    template <class... R>
    std::tuple<detail::Storage<R>*...> storages(detail::TypeList<R...>) {
        return {&world_->storage<R>()...};
    }
    template <std::size_t... I, class... A>
    void insert_given([[maybe_unused]] std::uint32_t index, [[maybe_unused]] Tick tick,
                      std::index_sequence<I...>, A&&... components) {
        (std::get<I>(given_)->insert_new(index, C(std::forward<A>(components)), tick), ...);
    }
    template <class... R>
    void insert_defaults([[maybe_unused]] std::uint32_t index, [[maybe_unused]] Tick tick,
                         detail::TypeList<R...>) {
        (std::get<detail::Storage<R>*>(defaults_)->insert_new(index, R{}, tick), ...);
    }

    template <class List>
    struct StorageTuple;
    template <class... R>
    struct StorageTuple<detail::TypeList<R...>> {
        using type = std::tuple<detail::Storage<R>*...>;
    };

    World* world_;
    std::tuple<detail::Storage<C>*...> given_;
    typename StorageTuple<detail::MissingRequired<C...>>::type defaults_;
};

}  // namespace engine
