// What the hint module publishes for inspection: the inactivity timer's registration and the
// path texts of the hint image collection.
#include "engine/reflect/reflect.hpp"

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/time/timer.hpp"

#include "src/hint/assets.hpp"
#include "src/hint/components.hpp"
#include "src/hint/plugin.hpp"
#include "tests/common/headless_app.hpp"

namespace {

using spirewalk::hint::assets::HintAssets;
using spirewalk::hint::components::IdleTimer;

// Loads only the plugin and then looks the timer type up in the registry, so everything found
// there was put in by the plugin itself.
TEST(IdleTimerReflection, ThePluginRegistersItOnceWithItsFieldsInOrder) {
    engine::App app;
    test_support::add_asset_tracking(app);
    app.add_plugins(spirewalk::hint::plugin);
    // Registering returns false for a type that is already known, which makes this second attempt
    // a test for the first.
    EXPECT_FALSE(engine::register_type<IdleTimer>(app)) << "already registered by the plugin";

    const auto registry = app.world().resource<engine::AppTypeRegistry>().read();
    const engine::TypeRegistration* entry = registry->get<IdleTimer>();
    ASSERT_NE(entry, nullptr);
    // Lookup by type, by full path and by short name must lead to the same entry, so the
    // comparison is by address.
    EXPECT_EQ(registry->get_with_type_path("spirewalk::hint::components::IdleTimer"), entry);
    EXPECT_EQ(registry->get_with_short_name("IdleTimer"), entry);
    // Registering the timer also brings in the types of its fields.
    EXPECT_TRUE(registry->contains<engine::Timer>());
    EXPECT_TRUE(registry->contains<bool>());
    // The type is registered as a component and not as a resource, so only the component access is
    // present.
    EXPECT_NE(entry->component(), nullptr);
    EXPECT_EQ(entry->resource(), nullptr);

    const engine::TypeInfo& info = entry->type_info();
    EXPECT_EQ(info.kind(), engine::ReflectKind::Struct);
    EXPECT_EQ(info.short_name(), "IdleTimer");
    EXPECT_EQ(info.module_path(), "spirewalk::hint::components");
    EXPECT_EQ(info.crate_name(), "spirewalk");
    // Fields are addressed by index as well as by name, so their order matters to whoever reads
    // them by position.
    ASSERT_EQ(info.field_count(), 3u);
    EXPECT_EQ(info.field_at(0)->name(), "timer");
    EXPECT_TRUE(info.field_at(0)->type_info().is<engine::Timer>());
    EXPECT_EQ(info.field_at(1)->name(), "movement_hint_visible");
    EXPECT_TRUE(info.field_at(1)->type_info().is<bool>());
    EXPECT_EQ(info.field_at(2)->name(), "interaction_hint_visible");
    EXPECT_TRUE(info.field_at(2)->type_info().is<bool>());
}

TEST(IdleTimerReflection, FieldsReachTheLiveValue) {
    IdleTimer idle;
    // The view refers to idle and does not own a copy, so idle has to outlive it.
    engine::ReflectMut view = engine::ReflectMut::of(idle);
    ASSERT_TRUE(view.field("timer"));
    // Equal addresses show that a field reached through the view is the live member, so writing
    // through it changes idle.
    EXPECT_EQ(view.field("timer")->as_ptr(), &idle.timer);
    // Names are matched with their case, and an unknown one gives an empty result. So does index 3
    // below, as the three fields have the indices 0 to 2.
    EXPECT_FALSE(view.field("Timer"));
    ASSERT_TRUE(view.field_at(1));
    EXPECT_EQ(view.field_at(1)->as_ptr(), &idle.movement_hint_visible);
    EXPECT_FALSE(view.field_at(3));

    // Applying another value takes over its fields.
    IdleTimer shown;
    shown.interaction_hint_visible = true;
    // The source differs from idle in one flag only. After applying it that flag is taken over,
    // the other stays false and the two values compare equal.
    EXPECT_TRUE(view.apply(engine::ReflectRef::of(shown)));
    EXPECT_TRUE(idle.interaction_hint_visible);
    EXPECT_FALSE(idle.movement_hint_visible);
    EXPECT_EQ(idle, shown);
}

// Needs no app or registry: the texts come from the type alone. The full path is the module path
// joined with the short name, and the crate name is its first segment.
TEST(HintAssetsPaths, NameTheCollectionUnderItsModule) {
    EXPECT_EQ(engine::short_type_path<HintAssets>(), "HintAssets");
    EXPECT_EQ(engine::module_path<HintAssets>(), "spirewalk::hint::assets");
    EXPECT_EQ(engine::type_path<HintAssets>(), "spirewalk::hint::assets::HintAssets");
    EXPECT_EQ(engine::crate_name<HintAssets>(), "spirewalk");
}

}  // namespace
