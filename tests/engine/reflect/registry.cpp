// The type registry: registration with field types, idempotence, lookups, what each entry
// holds, the app's registry resource, and reflected component and resource access.
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/reflect/reflect.hpp"

#include "tests/engine/reflect/stand_ins.hpp"

namespace {

using engine::DynamicStruct;
using engine::DynamicTupleStruct;
using engine::ReflectRef;
using engine::TypeRegistration;
using engine::TypeRegistry;

// Reduces the registry to type identities in the order it lists them, so one vector comparison
// checks both membership and order.
std::vector<std::type_index> registered_order(const TypeRegistry& registry) {
    std::vector<std::type_index> out;
    for (const TypeRegistration* entry : registry.registrations()) {
        out.push_back(entry->type_id());
    }
    return out;
}

TEST(Registry, RegistersTheTypeThenItsFieldTypesOnce) {
    TypeRegistry registry;
    EXPECT_TRUE(registry.register_type<stand_in::IdleTimer>());
    // IdleTimer comes first, followed by its field types in declaration order. Its two bool fields
    // give a single bool entry.
    EXPECT_EQ(registered_order(registry),
              (std::vector<std::type_index>{typeid(stand_in::IdleTimer), typeid(engine::Timer),
                                            typeid(bool)}));

    // The palette brings in Color once for its three fields, then float from inside Color, so
    // registration goes down through nested types. SplashTimer adds only itself because Timer is
    // already present, and Player has no fields to add.
    EXPECT_TRUE(registry.register_type<stand_in::InteractionPalette>());
    EXPECT_TRUE(registry.register_type<stand_in::SplashTimer>());
    EXPECT_TRUE(registry.register_type<stand_in::Player>());
    EXPECT_EQ(registered_order(registry),
              (std::vector<std::type_index>{
                  typeid(stand_in::IdleTimer), typeid(engine::Timer), typeid(bool),
                  typeid(stand_in::InteractionPalette), typeid(engine::Color), typeid(float),
                  typeid(stand_in::SplashTimer), typeid(stand_in::Player)}));
}

TEST(Registry, RegisteringASecondTimeLeavesOneUnchangedEntry) {
    TypeRegistry registry;
    registry.register_type<stand_in::IdleTimer>();
    // The address of the entry is kept, so the later comparisons prove that the same entry
    // survives and not merely an equal one.
    const TypeRegistration* first = registry.get<stand_in::IdleTimer>();
    const std::size_t size = registry.size();

    // The result tells whether the type was newly added, so a repeat gives false. The unchanged
    // size shows that its field types are not added again either.
    EXPECT_FALSE(registry.register_type<stand_in::IdleTimer>());
    EXPECT_EQ(registry.size(), size);
    EXPECT_EQ(registry.get<stand_in::IdleTimer>(), first);
    EXPECT_EQ(registry.get_with_type_path("spirewalk::hint::components::IdleTimer"), first);
}

TEST(Registry, FindsEntriesByIdentityFullPathAndShortName) {
    TypeRegistry registry;
    registry.register_type<stand_in::IdleTimer>();
    registry.register_type<stand_in::Player>();
    registry.register_type<stand_in::SplashTimer>();
    registry.register_type<stand_in::InteractionPalette>();
    // Each row gives three keys for one entry. Timer, Color and bool are never registered directly
    // above and are present only as field types.
    struct Lookup {
        std::type_index type;
        const char* path;
        const char* short_name;
    };
    const Lookup lookups[] = {
        {typeid(stand_in::IdleTimer), "spirewalk::hint::components::IdleTimer", "IdleTimer"},
        {typeid(stand_in::Player), "spirewalk::player::components::Player", "Player"},
        {typeid(stand_in::SplashTimer), "spirewalk::screens::splash::SplashTimer", "SplashTimer"},
        {typeid(stand_in::InteractionPalette), "spirewalk::theme::components::InteractionPalette",
         "InteractionPalette"},
        {typeid(engine::Timer), "engine::Timer", "Timer"},
        {typeid(engine::Color), "engine::Color", "Color"},
        {typeid(bool), "bool", "bool"},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.path);
        // Lookup by identity gives the reference entry. The path and short name lookups must then
        // return this same pointer.
        const TypeRegistration* entry = registry.get(lookup.type);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type_path(), lookup.path);
        EXPECT_EQ(registry.get_with_type_path(lookup.path), entry);
        EXPECT_EQ(registry.get_with_short_name(lookup.short_name), entry);
    }
    // Duration is not pulled in by any of the four registrations, so it has no entry even though
    // timers are built from one.
    EXPECT_EQ(registry.get<engine::Duration>(), nullptr);
    // The three lookups from here on show that matching is exact: case matters in a path, a full
    // path is not a short name, and a prefix of a short name finds nothing.
    EXPECT_EQ(registry.get_with_type_path("spirewalk::hint::components::idletimer"), nullptr);
    EXPECT_EQ(registry.get_with_short_name("spirewalk::hint::components::IdleTimer"), nullptr);
    EXPECT_EQ(registry.get_with_short_name("Idle"), nullptr);
}

struct OtherIdleTimer {
    bool flag = false;
};

}  // namespace

// The unnamed namespace is closed around this because a specialisation of an engine template has
// to be declared in a namespace that encloses the template. It must also appear before the first
// registration that uses it.
template <>
struct engine::Reflect<OtherIdleTimer> {
    static TypeInfo info() {
        return StructInfo::of<OtherIdleTimer>("reflect_test::IdleTimer")
            .field("flag", &OtherIdleTimer::flag);
    }
};

namespace {

TEST(Registry, AShortNameTwoTypesShareFindsNeither) {
    TypeRegistry registry;
    registry.register_type<stand_in::IdleTimer>();
    registry.register_type<OtherIdleTimer>();
    // Ambiguity is reported separately because the short name lookup gives null both for a shared
    // name and for an unknown one. Neither registration wins by coming first or last.
    EXPECT_TRUE(registry.is_ambiguous("IdleTimer"));
    EXPECT_EQ(registry.get_with_short_name("IdleTimer"), nullptr);
    EXPECT_NE(registry.get_with_type_path("reflect_test::IdleTimer"), nullptr);
    EXPECT_NE(registry.get_with_type_path("spirewalk::hint::components::IdleTimer"), nullptr);
}

TEST(Registration, HoldsPointerViewsConversionAndComponentOrResourceAccess) {
    TypeRegistry registry;
    registry.register_type<stand_in::IdleTimer>();
    registry.register_type<stand_in::Player>();
    registry.register_type<stand_in::SplashTimer>();
    registry.register_type<stand_in::InteractionPalette>();
    // These three types end their declarations with component(), so their entries have component
    // access and no resource access.
    for (const auto* entry : {registry.get<stand_in::IdleTimer>(), registry.get<stand_in::Player>(),
                              registry.get<stand_in::InteractionPalette>()}) {
        SCOPED_TRACE(entry->type_path());
        EXPECT_NE(entry->component(), nullptr);
        EXPECT_EQ(entry->resource(), nullptr);
    }
    // SplashTimer is declared with resource() instead, so the two results are reversed. A leaf
    // such as bool has neither.
    EXPECT_EQ(registry.get<stand_in::SplashTimer>()->component(), nullptr);
    EXPECT_NE(registry.get<stand_in::SplashTimer>()->resource(), nullptr);
    EXPECT_EQ(registry.get<bool>()->component(), nullptr);
    EXPECT_EQ(registry.get<bool>()->resource(), nullptr);

    stand_in::IdleTimer idle;
    const TypeRegistration& entry = *registry.get<stand_in::IdleTimer>();
    // A void pointer carries no type, so the entry can only assume that it points at its own type.
    // The caller has to pair the pointer with the right registration, as here.
    void* untyped = &idle;
    *entry.from_ptr_mut(untyped).field("movement_hint_visible")->downcast<bool>() = true;
    // Index 1 is movement_hint_visible, so this reads back through the const view what was just
    // written by name.
    EXPECT_EQ(*entry.from_ptr(untyped).field_at(1)->downcast<bool>(), true);

    // The conversion yields a box holding a real IdleTimer, which is why the downcast to the
    // concrete type below succeeds.
    std::optional<engine::Boxed> built = entry.from_reflect(ReflectRef::of(idle));
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->downcast<stand_in::IdleTimer>()->movement_hint_visible);
    // An empty dynamic struct is of the right kind but lacks the fields, so no value is built and
    // defaults are not filled in.
    EXPECT_FALSE(entry.from_reflect(ReflectRef::of(DynamicStruct{})));
}

TEST(AppRegistry, RegisterTypeCreatesTheSharedRegistryAndIsIdempotent) {
    engine::App app;
    EXPECT_TRUE(engine::register_type<stand_in::InteractionPalette>(app));
    EXPECT_FALSE(engine::register_type<stand_in::InteractionPalette>(app));
    EXPECT_TRUE(engine::register_type<stand_in::SplashTimer>(app));

    const engine::AppTypeRegistry copy = app.world().resource<engine::AppTypeRegistry>();
    const auto registry = copy.read();
    // The five entries are InteractionPalette, Color and float from the first call, then
    // SplashTimer and Timer. The repeated call adds nothing.
    EXPECT_EQ(registry->size(), 5u);
    EXPECT_NE(registry->get_with_short_name("InteractionPalette"), nullptr);
    EXPECT_NE(registry->get<engine::Timer>(), nullptr);
}

TEST(AppRegistry, ReadersShareTheRegistryAcrossThreads) {
    engine::AppTypeRegistry shared;
    // The object returned by write is a temporary that is gone at the end of this statement, so no
    // write access is held when the readers start.
    shared.write()->register_type<stand_in::IdleTimer>();
    std::vector<std::thread> readers;
    // Each thread writes its own int, and the vector is sized up front so nothing is reallocated.
    // Elements of vector<bool> can share storage, so writing them from several threads would be a
    // data race.
    std::vector<int> found(4, 0);
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while threads run.
        // The rest is captured by reference and must outlive the joins below.
        readers.emplace_back([&, i] {
            const auto registry = shared.read();
            found[i] = registry->get_with_short_name("IdleTimer") != nullptr ? 1 : 0;
        });
    }
    // Joining makes the writes to found visible to this thread before they are compared.
    // Destroying a thread that is still joinable would end the program.
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(found, (std::vector<int>{1, 1, 1, 1}));
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty world and a
// registry filled by SetUp.
class ComponentAccess : public testing::Test {
  protected:
    void SetUp() override { registry.register_type<stand_in::IdleTimer>(); }
    // The dereferences depend on SetUp having registered IdleTimer and on its declaration
    // including component(). The reference belongs to the registry entry, so it is good only as
    // long as the registry is.
    const engine::ReflectComponent& access() const {
        return *registry.get<stand_in::IdleTimer>()->component();
    }

    TypeRegistry registry;
    engine::World world;
};

TEST_F(ComponentAccess, ReadsAndAppliesOntoALiveComponentMarkingItChanged) {
    const engine::Entity entity = world.spawn(stand_in::IdleTimer{});
    ASSERT_TRUE(access().contains(world, entity));
    const auto read = access().reflect(world, entity);
    ASSERT_TRUE(read);
    // The view refers to the component stored in the world, not to a copy of it.
    EXPECT_EQ(read->as_ptr(), world.get<stand_in::IdleTimer>(entity));

    // The tick is advanced after the spawn so that a change recorded by apply gets a different
    // tick. Without this step the final comparison could see equal ticks even though the change
    // was marked.
    world.increment_change_tick();
    const engine::Tick before = world.component_ticks<stand_in::IdleTimer>(entity)->changed;
    DynamicStruct patch;
    // The patch names one field only. Unlike insert, apply accepts a partial value.
    patch.insert("interaction_hint_visible", true);
    const auto applied = access().apply(world, entity, ReflectRef::of(patch));
    // There are two layers of result: the outer one is empty when the entity has no such
    // component, and the inner one tells whether the apply itself worked.
    ASSERT_TRUE(applied);
    EXPECT_TRUE(applied->ok());
    EXPECT_TRUE(world.get<stand_in::IdleTimer>(entity)->interaction_hint_visible);
    EXPECT_NE(world.component_ticks<stand_in::IdleTimer>(entity)->changed, before);

    // A failing apply reports the field's error.
    DynamicStruct bad;
    // A float cannot be applied to a Timer field. The component exists, so the outer result is
    // present and the failure shows up in the inner one.
    bad.insert("timer", 1.0f);
    const auto failed = access().apply(world, entity, ReflectRef::of(bad));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->ok());
}

TEST_F(ComponentAccess, InsertsFromDynamicDataAndRemoves) {
    const engine::Entity entity = world.spawn_empty();
    EXPECT_FALSE(access().contains(world, entity));
    EXPECT_FALSE(access().reflect(world, entity));
    // The patch is not the reason for this result: with no component on the entity, the outer
    // result is already empty.
    EXPECT_FALSE(access().apply(world, entity, ReflectRef::of(DynamicStruct{})));

    stand_in::IdleTimer idle;
    idle.movement_hint_visible = true;
    // Inserting has to build a whole IdleTimer, and an empty struct does not supply its fields.
    // The next check confirms that no half-built component is left behind.
    EXPECT_FALSE(access().insert(world, entity, ReflectRef::of(DynamicStruct{})));
    EXPECT_FALSE(access().contains(world, entity));
    // The dynamic copy is a temporary that lives until the whole call is over, so the view passed
    // to insert stays valid while it is read.
    ASSERT_TRUE(access().insert(world, entity, ReflectRef::of(idle).to_dynamic().as_ref()));
    ASSERT_NE(world.get<stand_in::IdleTimer>(entity), nullptr);
    EXPECT_TRUE(world.get<stand_in::IdleTimer>(entity)->movement_hint_visible);

    // The mutable view writes straight into the stored component, which the typed read afterwards
    // confirms.
    auto write = access().reflect_mut(world, entity);
    ASSERT_TRUE(write);
    *write->field("interaction_hint_visible")->downcast<bool>() = true;
    EXPECT_TRUE(world.get<stand_in::IdleTimer>(entity)->interaction_hint_visible);

    EXPECT_TRUE(access().remove(world, entity));
    // The result tells whether something was removed, so the second call gives false.
    EXPECT_FALSE(access().remove(world, entity));
    EXPECT_FALSE(access().contains(world, entity));

    world.despawn(entity);
    // The value is complete this time, so the refusal comes from the entity no longer existing.
    EXPECT_FALSE(access().insert(world, entity, ReflectRef::of(idle)));
}

TEST_F(ComponentAccess, CopiesAComponentToAnEntityOfAnotherWorld) {
    stand_in::IdleTimer idle;
    // Ticking gives the timer a state that differs from the default, so a component merely
    // default-constructed in the other world would not pass.
    idle.timer.tick(engine::Duration::from_secs(1u));
    const engine::Entity source = world.spawn(idle);
    engine::World other;
    const engine::Entity destination = other.spawn_empty();
    // The arguments are both worlds first, source then destination, followed by the two entities
    // in the same order.
    ASSERT_TRUE(access().copy(world, other, source, destination));
    ASSERT_NE(other.get<stand_in::IdleTimer>(destination), nullptr);
    EXPECT_EQ(other.get<stand_in::IdleTimer>(destination)->timer, idle.timer);
    // The direction is reversed here, and the new source entity has no IdleTimer, so there is
    // nothing to copy and the result is false.
    EXPECT_FALSE(access().copy(other, world, other.spawn_empty(), source));
}

TEST(ResourceAccess, InsertsReadsAppliesCopiesAndRemovesTheResource) {
    TypeRegistry registry;
    registry.register_type<stand_in::SplashTimer>();
    // The reference belongs to the entry inside the registry, which therefore has to stay alive
    // for the whole test.
    const engine::ReflectResource& access = *registry.get<stand_in::SplashTimer>()->resource();
    engine::World world;
    EXPECT_FALSE(access.contains(world));
    EXPECT_FALSE(access.reflect(world));
    // As with components, an absent resource gives an empty outer result rather than an error
    // inside it.
    EXPECT_FALSE(access.apply(world, ReflectRef::of(DynamicTupleStruct{})));

    // Without its one field the tuple value cannot become a SplashTimer, so insertion fails. The
    // next line succeeds with a complete value.
    EXPECT_FALSE(access.insert(world, ReflectRef::of(DynamicTupleStruct{})));
    ASSERT_TRUE(access.insert(world, ReflectRef::of(stand_in::SplashTimer{})));
    ASSERT_TRUE(access.contains(world));

    engine::Timer ticked = stand_in::SplashTimer{}.timer;
    ticked.tick(engine::Duration::from_secs(1u));
    DynamicTupleStruct patch;
    // A tuple field is added without a name, so its position alone, index 0, pairs it with the
    // timer.
    patch.insert(ticked);
    const auto applied = access.apply(world, ReflectRef::of(patch));
    ASSERT_TRUE(applied);
    EXPECT_TRUE(applied->ok());
    EXPECT_EQ(world.resource<stand_in::SplashTimer>().timer, ticked);
    // The resource exists, so a result is present, but a struct value cannot be applied to a tuple
    // struct and the inner result is an error.
    const auto kind_error = access.apply(world, ReflectRef::of(DynamicStruct{}));
    ASSERT_TRUE(kind_error);
    EXPECT_FALSE(kind_error->ok());

    engine::World other;
    // The destination world has no SplashTimer beforehand, so copying inserts the resource as well
    // as its value.
    ASSERT_TRUE(access.copy(world, other));
    EXPECT_EQ(other.resource<stand_in::SplashTimer>().timer, ticked);

    EXPECT_TRUE(access.remove(world));
    EXPECT_FALSE(access.contains(world));
    // Once the source has lost the resource the copy reports false, although the destination still
    // holds one from the earlier copy.
    EXPECT_FALSE(access.copy(world, other));
}

}  // namespace
