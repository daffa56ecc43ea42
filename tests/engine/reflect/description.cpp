// What a type description publishes: kind, paths, identity and fields; the built-in engine
// types; asset-collection path texts; one build under concurrent first requests.
#include <atomic>
#include <chrono>
#include <latch>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/reflect/reflect.hpp"

#include "tests/engine/reflect/stand_ins.hpp"

namespace {

using engine::ReflectKind;
using engine::TypeInfo;

// What is expected of one field. Fields of tuple structs have no name, which is written as an
// empty optional and not as an empty string.
struct FieldCase {
    std::optional<std::string> name;
    std::type_index type;
    std::string type_path;
};

struct DescriptionCase {
    const char* label;
    // Holds the function and not its result, so the description is asked for inside the running
    // test and not while the cases are listed.
    const TypeInfo& (*info)();
    ReflectKind kind;
    std::string type_path;
    std::string short_name;
    std::string module_path;
    std::type_index type;
    std::vector<FieldCase> fields;

    // Keeps failure messages down to the label instead of the bytes of the whole struct.
    friend void PrintTo(const DescriptionCase& c, std::ostream* out) { *out << c.label; }
};

const std::type_index timer_id = typeid(engine::Timer);
const std::type_index bool_id = typeid(bool);
const std::type_index color_id = typeid(engine::Color);

class Description : public testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, PublishesKindPathsIdentityAndFieldsInOrder) {
    const DescriptionCase& c = GetParam();
    // Kept as a reference: the description is owned elsewhere and lasts for the whole process.
    const TypeInfo& info = c.info();
    EXPECT_EQ(info.kind(), c.kind);
    EXPECT_EQ(info.type_path(), c.type_path);
    EXPECT_EQ(info.short_name(), c.short_name);
    EXPECT_EQ(info.module_path(), std::optional<std::string_view>(c.module_path));
    // The crate is a fixed text here because all the listed types begin with it; a type of another
    // crate would need its own column in the table.
    EXPECT_EQ(info.crate_name(), std::optional<std::string_view>("spirewalk"));
    EXPECT_EQ(info.type_id(), c.type);
    // This must stop the test on failure, since the loop uses the expected count to index the
    // published fields.
    ASSERT_EQ(info.field_count(), c.fields.size());
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
        const engine::FieldInfo& field = info.fields()[i];
        EXPECT_EQ(field.index(), i);
        EXPECT_EQ(field.name(), c.fields[i].name);
        EXPECT_EQ(field.type_id(), c.fields[i].type);
        EXPECT_EQ(field.type_path(), c.fields[i].type_path);
        // Goes from the field to the full description of its type and checks that it leads to the
        // same type as the identity stored in the field.
        EXPECT_EQ(field.type_info().type_id(), c.fields[i].type);
        // Looking up by name only makes sense for named fields. The index found must be the
        // position in the list, which ties the two ways of access together.
        if (field.name()) {
            EXPECT_EQ(info.index_of(*field.name()), i);
        }
    }
    // The index just past the last field gives a null pointer. For a type without fields that is
    // already index zero.
    EXPECT_EQ(info.field_at(c.fields.size()), nullptr);
}

// The field lists are in declaration order, and the test compares them by position. Player has an
// empty list, so its loop does not run, and SplashTimer has one field without a name.
INSTANTIATE_TEST_SUITE_P(
    GameTypes, Description,
    testing::Values(DescriptionCase{"IdleTimer",
                                    engine::type_info<stand_in::IdleTimer>,
                                    ReflectKind::Struct,
                                    "spirewalk::hint::components::IdleTimer",
                                    "IdleTimer",
                                    "spirewalk::hint::components",
                                    typeid(stand_in::IdleTimer),
                                    {{"timer", timer_id, "engine::Timer"},
                                     {"movement_hint_visible", bool_id, "bool"},
                                     {"interaction_hint_visible", bool_id, "bool"}}},
                    DescriptionCase{"Player",
                                    engine::type_info<stand_in::Player>,
                                    ReflectKind::Struct,
                                    "spirewalk::player::components::Player",
                                    "Player",
                                    "spirewalk::player::components",
                                    typeid(stand_in::Player),
                                    {}},
                    DescriptionCase{"SplashTimer",
                                    engine::type_info<stand_in::SplashTimer>,
                                    ReflectKind::TupleStruct,
                                    "spirewalk::screens::splash::SplashTimer",
                                    "SplashTimer",
                                    "spirewalk::screens::splash",
                                    typeid(stand_in::SplashTimer),
                                    {{std::nullopt, timer_id, "engine::Timer"}}},
                    DescriptionCase{"InteractionPalette",
                                    engine::type_info<stand_in::InteractionPalette>,
                                    ReflectKind::Struct,
                                    "spirewalk::theme::components::InteractionPalette",
                                    "InteractionPalette",
                                    "spirewalk::theme::components",
                                    typeid(stand_in::InteractionPalette),
                                    {{"none", color_id, "engine::Color"},
                                     {"hovered", color_id, "engine::Color"},
                                     {"pressed", color_id, "engine::Color"}}}),
    [](const testing::TestParamInfo<DescriptionCase>& info) { return info.param.label; });

TEST(Description, IsBuiltOnceAndKeptForTheProcess) {
    // Compares addresses, so two equal descriptions would not do. Code that keeps a pointer or
    // reference to a description relies on this.
    EXPECT_EQ(&engine::type_info<stand_in::IdleTimer>(), &engine::type_info<stand_in::IdleTimer>());
}

TEST(BuiltinDescription, LeavesAreOpaqueAndColoursAreStructsOfTheirChannels) {
    EXPECT_EQ(engine::type_info<bool>().kind(), ReflectKind::Opaque);
    EXPECT_EQ(engine::type_info<bool>().type_path(), "bool");
    // A path without a separator has no module at all, which is an empty optional rather than an
    // empty text.
    EXPECT_EQ(engine::type_info<bool>().module_path(), std::nullopt);
    EXPECT_EQ(engine::type_info<bool>().crate_name(), std::nullopt);

    const TypeInfo& timer = engine::type_info<engine::Timer>();
    EXPECT_EQ(timer.kind(), ReflectKind::Opaque);
    EXPECT_EQ(timer.short_name(), "Timer");
    EXPECT_EQ(timer.module_path(), std::optional<std::string_view>("engine"));
    // A timer is a class, but it is published as one indivisible value, so nothing inside it can
    // be reached by field name.
    EXPECT_EQ(timer.field_count(), 0u);
    EXPECT_EQ(engine::type_info<std::uint32_t>().type_path(), "std::uint32_t");
    // The short name follows the path under which the type was described, not the long template
    // name behind the alias.
    EXPECT_EQ(engine::type_info<std::string>().short_name(), "string");

    for (const TypeInfo* colour :
         {&engine::type_info<engine::Color>(), &engine::type_info<engine::LinearRgba>()}) {
        // Both colour types run through the same checks, so the trace tells which of them failed.
        SCOPED_TRACE(colour->type_path());
        EXPECT_EQ(colour->kind(), ReflectKind::Struct);
        // Stops here on a wrong count, because the loop reads four fields by index.
        ASSERT_EQ(colour->field_count(), 4u);
        const char* names[] = {"red", "green", "blue", "alpha"};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(colour->fields()[i].name(), std::optional<std::string>(names[i]));
            EXPECT_EQ(colour->fields()[i].type_id(), std::type_index(typeid(float)));
        }
    }
}

// Holds the answers for one type beside the expected texts. Three of the answers are views, so the
// text behind them must still exist when the test runs, long after the case was made.
struct PathCase {
    const char* label;
    std::string_view short_name;
    std::string_view module_path;
    std::string type_path;
    std::string_view crate_name;
    std::string want_short;
    std::string want_module;

    friend void PrintTo(const PathCase& c, std::ostream* out) { *out << c.label; }
};

// Test parameters are values and cannot carry a type, so the type is used up here: the four
// questions are asked while the case is being built, and only the answers go on to the test.
template <class T>
PathCase path_case(const char* label, std::string want_short, std::string want_module) {
    return {label,
            engine::short_type_path<T>(),
            engine::module_path<T>(),
            engine::type_path<T>(),
            engine::crate_name<T>(),
            std::move(want_short),
            std::move(want_module)};
}

class AssetCollectionPath : public testing::TestWithParam<PathCase> {};

TEST_P(AssetCollectionPath, AnswersItsTextsAndTheCrateBeforeTheFirstSeparator) {
    const PathCase& c = GetParam();
    EXPECT_EQ(c.short_name, c.want_short);
    EXPECT_EQ(c.module_path, c.want_module);
    // The full path must be the two parts joined again, for example "spirewalk::hint::assets", the
    // separator and "HintAssets".
    EXPECT_EQ(c.type_path, c.want_module + "::" + c.want_short);
    EXPECT_EQ(c.crate_name, "spirewalk");
}

INSTANTIATE_TEST_SUITE_P(
    Collections, AssetCollectionPath,
    testing::Values(path_case<stand_in::HintAssets>("HintAssets", "HintAssets",
                                                    "spirewalk::hint::assets"),
                    path_case<stand_in::PlayerAssets>("PlayerAssets", "PlayerAssets",
                                                      "spirewalk::player::assets"),
                    path_case<stand_in::InteractionAssets>("InteractionAssets", "InteractionAssets",
                                                           "spirewalk::theme::assets")),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.label; });

TEST(TypePathSplit, SplitsAtTheLastSeparatorOutsideGenericArguments) {
    // The last separator of the whole text lies inside the angle brackets. Splitting there would
    // give the short name "HintAssets>" and a module path with an open bracket, so separators in
    // generic arguments must not count.
    const auto generic = engine::detail::split_type_path(
        "engine::assets::Handle<spirewalk::hint::assets::HintAssets>");
    EXPECT_EQ(generic.module_path, std::optional<std::string_view>("engine::assets"));
    EXPECT_EQ(generic.short_name, "Handle<spirewalk::hint::assets::HintAssets>");

    const auto bare = engine::detail::split_type_path("bool");
    EXPECT_EQ(bare.module_path, std::nullopt);
    EXPECT_EQ(bare.short_name, "bool");

    // Without a separator the whole text is the crate.
    EXPECT_EQ(engine::detail::crate_of("spirewalk"), "spirewalk");
}

// Counts its builds; widens the race with a short sleep while building.
struct Counted {
    int value = 0;
};
// Atomic because, if the build were not limited to one thread, several would count at the same
// time, and that is the very failure to be detected.
std::atomic<int> counted_builds{0};

// Two members of the same type, so that one field name can be given to two different members.
struct Doubled {
    int value = 0;
    int other = 0;
};

}  // namespace

template <>
struct engine::Reflect<Counted> {
    static TypeInfo info() {
        // Counts before sleeping, so a second build that starts during the sleep is counted as
        // well. The sleep leaves the other threads time to make their request while the first
        // build is still going on.
        counted_builds.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return StructInfo::of<Counted>("reflect_test::Counted").field("value", &Counted::value);
    }
};

namespace {

TEST(Description, ConcurrentFirstRequestsBuildItOnce) {
    constexpr int threads = 8;
    // Holds every worker back until all eight have arrived, so their first requests come as close
    // together as possible. The count must equal the number of workers, or they would wait
    // forever.
    std::latch start(threads);
    // Sized in advance so that each worker writes only to its own slot. That needs no lock, and
    // the vector does not move while the threads run.
    std::vector<const TypeInfo*> seen(threads, nullptr);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the workers, which are joined below.
        workers.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[static_cast<std::size_t>(i)] = &engine::type_info<Counted>();
        });
    }
    // The results may be read only after the joins, which also make the workers' writes visible to
    // this thread.
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(counted_builds.load(), 1);
    // One build is not enough by itself: the threads that waited must also have received that same
    // object.
    for (const TypeInfo* info : seen) {
        EXPECT_EQ(info, seen.front());
    }
    // Shows that the shared description is complete and not a half-built one.
    EXPECT_EQ(seen.front()->field_count(), 1u);
}

TEST(Description, RefusesAFieldNameUsedTwice) {
    // The two members differ, so the repeated name is the only thing to refuse. The whole chain is
    // inside the check, which leaves open whether the second field call or the build throws.
    EXPECT_THROW(static_cast<void>(engine::StructInfo::of<Doubled>("reflect_test::Doubled")
                                       .field("value", &Doubled::value)
                                       .field("value", &Doubled::other)
                                       .build()),
                 std::invalid_argument);
}

}  // namespace
