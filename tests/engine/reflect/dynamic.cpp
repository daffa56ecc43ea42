// Dynamic values: the copies reflected values make of themselves, and hand-built ones.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/reflect/reflect.hpp"

#include "tests/engine/reflect/stand_ins.hpp"

namespace {

using engine::Boxed;
using engine::DynamicStruct;
using engine::DynamicTupleStruct;
using engine::ReflectKind;
using engine::ReflectMut;
using engine::ReflectRef;

// Each check on the copy goes through a read-only view of the box, so the box has to outlive that
// view. One flag is set to true beforehand so that the last check can tell a copied value from a
// default one.
TEST(ToDynamic, AStructBecomesADynamicStructNamingItsTypeWithFieldCopiesInOrder) {
    stand_in::IdleTimer idle;
    idle.interaction_hint_visible = true;
    const Boxed copy = ReflectRef::of(idle).to_dynamic();
    ASSERT_TRUE(copy.is<DynamicStruct>());
    const ReflectRef view = copy.as_ref();
    EXPECT_EQ(view.kind(), ReflectKind::Struct);
    // This compares addresses, so it relies on type_info giving the same object for a type on each
    // call.
    EXPECT_EQ(view.represented_type(), &engine::type_info<stand_in::IdleTimer>());
    // The count is asserted rather than expected because the lines below dereference the results
    // of field lookups, which are empty when a field is absent.
    ASSERT_EQ(view.field_count(), 3u);
    EXPECT_EQ(view.name_at(0), std::optional<std::string_view>("timer"));
    EXPECT_EQ(view.name_at(1), std::optional<std::string_view>("movement_hint_visible"));
    EXPECT_EQ(view.name_at(2), std::optional<std::string_view>("interaction_hint_visible"));
    // Leaves are copied as themselves, not aliased.
    ASSERT_NE(view.field("timer")->downcast<engine::Timer>(), nullptr);
    // A different address together with an equal value shows that the timer was copied and does
    // not point back into idle.
    EXPECT_NE(view.field("timer")->as_ptr(), &idle.timer);
    EXPECT_EQ(*view.field("timer")->downcast<engine::Timer>(), idle.timer);
    EXPECT_EQ(*view.field_at(2)->downcast<bool>(), true);
}

TEST(ToDynamic, ShapesOfTheOtherMembers) {
    // The temporary Player lives until the end of this statement, which is long enough because the
    // copy is finished by then.
    const Boxed player = ReflectRef::of(stand_in::Player{}).to_dynamic();
    ASSERT_TRUE(player.is<DynamicStruct>());
    EXPECT_EQ(player.as_ref().field_count(), 0u);
    EXPECT_EQ(player.as_ref().represented_type(), &engine::type_info<stand_in::Player>());

    const stand_in::SplashTimer splash;
    // Called on a view of an ordinary struct value, clone_value also produces a dynamic value,
    // here the tuple kind because SplashTimer is declared as a tuple struct.
    const Boxed timer = ReflectRef::of(splash).clone_value();
    ASSERT_TRUE(timer.is<DynamicTupleStruct>());
    EXPECT_EQ(timer.as_ref().kind(), ReflectKind::TupleStruct);
    EXPECT_EQ(timer.as_ref().represented_type(), &engine::type_info<stand_in::SplashTimer>());
    ASSERT_EQ(timer.as_ref().field_count(), 1u);
    EXPECT_EQ(*timer.as_ref().field_at(0)->downcast<engine::Timer>(), splash.timer);
    // Index 0 is valid here, as the line above shows, so the empty name means an unnamed field and
    // not a missing one.
    EXPECT_FALSE(timer.as_ref().name_at(0));

    const stand_in::InteractionPalette palette{engine::Color::white(), engine::Color::black(),
                                               engine::Color::none()};
    const Boxed colours = ReflectRef::of(palette).to_dynamic();
    ASSERT_EQ(colours.as_ref().field_count(), 3u);
    // The view is copied out of the optional but still refers to data held by colours, so it must
    // not outlive that box.
    const ReflectRef pressed = *colours.as_ref().field("pressed");
    ASSERT_EQ(pressed.kind(), ReflectKind::Struct);
    EXPECT_EQ(pressed.represented_type(), &engine::type_info<engine::Color>());
    // The third initialiser of the palette is Color::none(), so an alpha of 0 shows that the
    // nested colour kept its own value and position.
    EXPECT_EQ(*pressed.field("alpha")->downcast<float>(), 0.0f);
}

TEST(DynamicStructValue, InsertReplacesByNameAndKeepsThePosition) {
    DynamicStruct value;
    value.insert("a", 1);
    value.insert("b", true);
    // The second insert of "a" changes the type as well as the value, from int 1 to float 2.5. The
    // count stays at 2 and "a" stays at index 0, ahead of "b".
    value.insert("a", 2.5f);
    const ReflectRef view = ReflectRef::of(value);
    ASSERT_EQ(view.field_count(), 2u);
    EXPECT_EQ(view.name_at(0), std::optional<std::string_view>("a"));
    EXPECT_EQ(*view.field("a")->downcast<float>(), 2.5f);
    // A hand-built value represents no type until set_represented_type is called on it.
    EXPECT_EQ(view.represented_type(), nullptr);
}

TEST(DynamicStructValue, RepresentsOnlyTypesOfItsOwnKind) {
    DynamicStruct value;
    // A struct value refuses a tuple struct type, and the next check shows that it refuses a plain
    // leaf such as bool too. The kinds have to match, whatever the fields are.
    EXPECT_THROW(value.set_represented_type(&engine::type_info<stand_in::SplashTimer>()),
                 std::invalid_argument);
    EXPECT_THROW(value.set_represented_type(&engine::type_info<bool>()), std::invalid_argument);
    DynamicTupleStruct tuple;
    EXPECT_THROW(tuple.set_represented_type(&engine::type_info<stand_in::IdleTimer>()),
                 std::invalid_argument);
    // The earlier throw does not spoil the value, which still accepts a type of the matching kind.
    tuple.set_represented_type(&engine::type_info<stand_in::SplashTimer>());
    EXPECT_EQ(ReflectRef::of(tuple).represented_type(),
              &engine::type_info<stand_in::SplashTimer>());
}

TEST(DynamicStructValue, ApplyingOntoItAddsTheFieldsItLacks) {
    DynamicStruct target;
    target.insert("movement_hint_visible", false);
    stand_in::IdleTimer idle;
    idle.movement_hint_visible = true;
    // The existing flag is overwritten in place at index 0. The two missing fields are then
    // appended in source order, so timer lands at index 1 although it is index 0 in IdleTimer.
    ASSERT_TRUE(ReflectMut::of(target).apply(ReflectRef::of(idle)));
    const ReflectRef view = ReflectRef::of(target);
    ASSERT_EQ(view.field_count(), 3u);
    EXPECT_EQ(*view.field("movement_hint_visible")->downcast<bool>(), true);
    EXPECT_EQ(view.name_at(1), std::optional<std::string_view>("timer"));
    // The two sides hold their fields in different orders, so this equality can only hold if
    // fields are paired by name.
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(idle)), std::optional<bool>(true));

    DynamicStruct wrong;
    // The target holds a bool under this name and an int is not converted to it, so the apply
    // below is refused.
    wrong.insert("movement_hint_visible", 1);
    EXPECT_FALSE(ReflectMut::of(target).apply(ReflectRef::of(wrong)));
    EXPECT_FALSE(ReflectMut::of(target).apply(ReflectRef::of(DynamicTupleStruct{})));
}

TEST(DynamicStructValue, CopiesAreDeepAndKeepTheRepresentedType) {
    const stand_in::InteractionPalette palette;
    Boxed first = ReflectRef::of(palette).to_dynamic();
    // This clones a value that is already dynamic, unlike the line above, which starts from the
    // real struct.
    Boxed second = first.as_ref().clone_value();
    *second.as_mut().field("none")->field("red")->downcast<float>() = 0.0f;
    // A default colour has red at 1, so writing 0 into the second copy would show up here if the
    // nested colour were shared.
    EXPECT_EQ(*first.as_ref().field("none")->field("red")->downcast<float>(), 1.0f);
    EXPECT_EQ(second.as_ref().represented_type(),
              &engine::type_info<stand_in::InteractionPalette>());
}

}  // namespace
