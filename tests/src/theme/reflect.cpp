// What the theme publishes for inspection: the button palette's registration and the path
// texts of the button sounds' collection.
#include "engine/reflect/reflect.hpp"

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/render/color.hpp"

#include "src/theme/assets.hpp"
#include "src/theme/components.hpp"
#include "src/theme/plugin.hpp"
#include "tests/common/headless_app.hpp"

namespace {

using spirewalk::theme::assets::InteractionAssets;
using spirewalk::theme::components::InteractionPalette;

TEST(InteractionPaletteReflection, ThePluginRegistersItOnceAsAComponentOfThreeColours) {
    engine::App app;
    test_support::add_asset_tracking(app);
    app.add_plugins(spirewalk::theme::plugin);
    // A false result means the type was already there, which is how the plugin's own registration
    // is proved. The lookups below could not tell it from a registration made by this very call.
    EXPECT_FALSE(engine::register_type<InteractionPalette>(app)) << "already registered";

    // The read handle stays in a local because the entry pointer below is used for the rest of the
    // test.
    const auto registry = app.world().resource<engine::AppTypeRegistry>().read();
    const engine::TypeRegistration* entry = registry->get<InteractionPalette>();
    // Stops the test on a missing entry, which the lines below would otherwise dereference.
    ASSERT_NE(entry, nullptr);
    // The pointers are compared, so lookup by type, by full path and by short name must all end at
    // the same entry and not merely at equal ones.
    EXPECT_EQ(registry->get_with_type_path("spirewalk::theme::components::InteractionPalette"),
              entry);
    EXPECT_EQ(registry->get_with_short_name("InteractionPalette"), entry);
    EXPECT_TRUE(registry->contains<engine::Color>());
    // The entry carries component data and no resource data, so the palette is reachable by
    // reflection on entities only.
    EXPECT_NE(entry->component(), nullptr);
    EXPECT_EQ(entry->resource(), nullptr);

    const engine::TypeInfo& info = entry->type_info();
    EXPECT_EQ(info.kind(), engine::ReflectKind::Struct);
    EXPECT_EQ(info.module_path(), "spirewalk::theme::components");
    EXPECT_EQ(info.crate_name(), "spirewalk");
    // The count is asserted first because the loop dereferences the result of field_at for indices
    // 0 to 2.
    ASSERT_EQ(info.field_count(), 3u);
    // The names stand in field index order, which is also the order the palette's initialisers
    // follow in the next test.
    const char* const names[] = {"none", "hovered", "pressed"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(info.field_at(i)->name(), names[i]);
        EXPECT_TRUE(info.field_at(i)->type_info().is<engine::Color>());
    }
}

TEST(InteractionPaletteReflection, FieldsByNameAndIndexReachTheLiveColours) {
    // Three different colours, so that a field mixed up with another would show in the value
    // comparison at the end.
    InteractionPalette palette{engine::Color::srgb(0.1f, 0.2f, 0.3f), engine::Color::white(),
                               engine::Color::black()};
    const engine::ReflectMut view = engine::ReflectMut::of(palette);
    ASSERT_TRUE(view.field("hovered"));
    // Comparing addresses shows that the view leads to the palette's own field and not to a copy
    // of it.
    EXPECT_EQ(view.field("hovered")->as_ptr(), &palette.hovered);
    // Field names are case-sensitive, and an unknown name gives an empty result.
    EXPECT_FALSE(view.field("Hovered"));
    ASSERT_TRUE(view.field_at(2));
    EXPECT_EQ(view.field_at(2)->as_ptr(), &palette.pressed);
    // Index 3 is one past the last field and gives an empty result as well.
    EXPECT_FALSE(view.field_at(3));

    // Converting a copy back builds an equal palette.
    const engine::TypeRegistration entry(engine::type_info<InteractionPalette>());
    const engine::Boxed dynamic = engine::ReflectRef::of(palette).to_dynamic();
    EXPECT_EQ(engine::ReflectRef::of(palette).reflect_partial_eq(dynamic.as_ref()), true);
    // The rebuild can yield nothing, and the downcast can yield null if the type differs, so both
    // are asserted before the value is read.
    const std::optional<engine::Boxed> rebuilt = entry.from_reflect(dynamic.as_ref());
    ASSERT_TRUE(rebuilt);
    ASSERT_NE(rebuilt->downcast<InteractionPalette>(), nullptr);
    EXPECT_EQ(*rebuilt->downcast<InteractionPalette>(), palette);
}

// The full path is the module path, "::" and the short name joined, and the crate name is the
// path's first segment. None of these needs an app or a registration.
TEST(InteractionAssetsPaths, NameTheCollectionUnderTheThemeAssetsModule) {
    EXPECT_EQ(engine::short_type_path<InteractionAssets>(), "InteractionAssets");
    EXPECT_EQ(engine::module_path<InteractionAssets>(), "spirewalk::theme::assets");
    EXPECT_EQ(engine::type_path<InteractionAssets>(),
              "spirewalk::theme::assets::InteractionAssets");
    EXPECT_EQ(engine::crate_name<InteractionAssets>(), "spirewalk");
}

}  // namespace
