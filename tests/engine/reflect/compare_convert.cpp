// Comparing with reflected values (equal, not equal, undecidable) and building new values from
// reflected or dynamic data.
#include <optional>

#include <gtest/gtest.h>

#include "engine/reflect/reflect.hpp"

#include "tests/engine/reflect/stand_ins.hpp"

namespace {

using engine::Boxed;
using engine::DynamicStruct;
using engine::DynamicTupleStruct;
using engine::ReflectRef;

// Comparisons answer with an optional bool, and these name its three states. Testing the answer
// like a bool would be misleading, because an optional that holds false still counts as true.
const std::optional<bool> equal = true;
const std::optional<bool> not_equal = false;
const std::optional<bool> undecidable = std::nullopt;

// A leaf without `==`: comparisons through it cannot decide.
struct Opaque {
    int value = 0;
};
// Pairs a field that can be compared with one that cannot, so the tests can choose which of them
// is met first.
struct WithOpaque {
    bool flag = false;
    Opaque opaque;
};

}  // namespace

// The specialisation has to be visible before anything asks for this type's description, and it
// cannot be declared inside the unnamed namespace, which is why that is closed here and opened
// again below.
template <>
struct engine::Reflect<Opaque> {
    static TypeInfo info() { return OpaqueInfo::of<Opaque>("reflect_test::Opaque"); }
};
template <>
struct engine::Reflect<WithOpaque> {
    // Registers the fields in the order flag, then opaque. That is also the order in which a
    // comparison with another value of this type meets them.
    static TypeInfo info() {
        return StructInfo::of<WithOpaque>("reflect_test::WithOpaque")
            .field("flag", &WithOpaque::flag)
            .field("opaque", &WithOpaque::opaque);
    }
};

namespace {

// The timer is moved on by 1.5 seconds and one flag is set, so the result differs from a default
// object in two fields.
stand_in::IdleTimer sample_idle() {
    stand_in::IdleTimer idle;
    idle.timer.tick(engine::Duration::from_millis(1500u));
    idle.movement_hint_visible = true;
    return idle;
}

// Builds the fields of an IdleTimer as dynamic data. Without the timer the name is left out
// altogether, so a caller can put a value of another type under it. The arguments true, true,
// false give the same content as sample_idle.
DynamicStruct idle_patch(bool with_timer, bool movement, bool interaction) {
    DynamicStruct value;
    if (with_timer) {
        value.insert("timer", sample_idle().timer);
    }
    value.insert("movement_hint_visible", movement);
    value.insert("interaction_hint_visible", interaction);
    return value;
}

TEST(CompareStruct, EqualsItsOwnDynamicCopyButNotWithAFourthField) {
    const stand_in::IdleTimer idle = sample_idle();
    Boxed copy = ReflectRef::of(idle).to_dynamic();
    EXPECT_EQ(ReflectRef::of(idle).reflect_partial_eq(copy.as_ref()), equal);
    // The comparison has to work from the dynamic side as well and give the same answer.
    EXPECT_EQ(copy.as_ref().reflect_partial_eq(ReflectRef::of(idle)), equal);

    // The first three fields still match, so only the number of fields can make the difference.
    copy.downcast<DynamicStruct>()->insert("fourth", true);
    EXPECT_EQ(ReflectRef::of(idle).reflect_partial_eq(copy.as_ref()), not_equal);
}

TEST(CompareStruct, NotEqualForAnotherKindAMissingNameOrADifferentField) {
    const stand_in::IdleTimer idle = sample_idle();
    const ReflectRef view = ReflectRef::of(idle);
    // A value of another kind is a clear "not equal" rather than undecidable.
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(true)), not_equal);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(DynamicTupleStruct{})), not_equal);

    // The field count agrees and the first two fields match, so the answer hangs on the third name
    // not being found.
    DynamicStruct three_with_stranger;
    three_with_stranger.insert("timer", sample_idle().timer);
    three_with_stranger.insert("movement_hint_visible", true);
    three_with_stranger.insert("stranger", false);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(three_with_stranger)), not_equal);

    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(idle_patch(true, true, false))), equal);
    const DynamicStruct flipped = idle_patch(true, false, false);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(flipped)), not_equal);
    // Another leaf type in a field is simply not equal.
    DynamicStruct wrong_leaf = idle_patch(false, true, false);
    // The name exists on both sides but holds an integer here. That difference is a decided one,
    // unlike a leaf type without an equality operator.
    wrong_leaf.insert("timer", 3);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(wrong_leaf)), not_equal);
}

TEST(CompareStruct, AnUndecidableFieldMakesTheWholeUndecidable) {
    const WithOpaque value;
    // Both sides are the same object, yet the answer is not "equal": there is no shortcut by
    // address. The flag matches, and then the opaque field cannot be decided.
    EXPECT_EQ(ReflectRef::of(value).reflect_partial_eq(ReflectRef::of(value)), undecidable);

    // The given value's field order decides which field settles it first.
    DynamicStruct flag_first;
    // The flag is true here and false in the value, so the comparison ends as "not equal" before
    // it gets to the opaque field.
    flag_first.insert("flag", true);
    flag_first.insert("opaque", Opaque{});
    EXPECT_EQ(ReflectRef::of(value).reflect_partial_eq(ReflectRef::of(flag_first)), not_equal);
    DynamicStruct opaque_first;
    // The same two fields the other way round: the opaque one ends the comparison first, and the
    // differing flag is not reached.
    opaque_first.insert("opaque", Opaque{});
    opaque_first.insert("flag", true);
    EXPECT_EQ(ReflectRef::of(value).reflect_partial_eq(ReflectRef::of(opaque_first)), undecidable);
}

// With no fields to compare, the kind and the field count decide alone. An empty tuple struct has
// the right count but the wrong kind, and a struct with one field has the right kind but the wrong
// count.
TEST(CompareStruct, AFieldlessTypeEqualsOnlyStructsWithoutFields) {
    const stand_in::Player player;
    const ReflectRef view = ReflectRef::of(player);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(DynamicStruct{})), equal);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(stand_in::Player{})), equal);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(DynamicTupleStruct{})), not_equal);
    DynamicStruct one;
    one.insert("x", 1);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(one)), not_equal);
}

TEST(CompareTupleStruct, NeedsExactlyOneFieldEqualToTheTimer) {
    const stand_in::SplashTimer splash;
    const ReflectRef view = ReflectRef::of(splash);
    DynamicTupleStruct same;
    same.insert(splash.timer);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(same)), equal);

    // The same object grows from one field to two. Field zero still matches, so a surplus field is
    // enough to make the two unequal.
    same.insert(true);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(same)), not_equal);

    DynamicTupleStruct other;
    other.insert(sample_idle().timer);
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(other)), not_equal);
    // This struct does hold a timer, but a struct and a tuple struct are not equal whatever their
    // fields contain.
    EXPECT_EQ(view.reflect_partial_eq(ReflectRef::of(idle_patch(true, true, true))), not_equal);
}

TEST(CompareColour, PaletteComparesThroughItsChannels) {
    const stand_in::InteractionPalette palette{engine::Color::white(), engine::Color::black(),
                                               engine::Color::none()};
    Boxed copy = ReflectRef::of(palette).to_dynamic();
    EXPECT_EQ(ReflectRef::of(palette).reflect_partial_eq(copy.as_ref()), equal);
    stand_in::InteractionPalette changed = palette;
    // One channel two levels down is enough to make the palettes differ. The dynamic copy was
    // taken from the unchanged palette and keeps its old value.
    changed.pressed.alpha = 0.5f;
    EXPECT_EQ(ReflectRef::of(changed).reflect_partial_eq(copy.as_ref()), not_equal);
}

TEST(ConvertStruct, BuildsANewValueFromItsDynamicCopyOrAnotherValue) {
    const stand_in::IdleTimer idle = sample_idle();
    // The conversion is reached through the type's description, which is also passed as an
    // argument, so both must belong to the type being built.
    const engine::TypeInfo& info = engine::type_info<stand_in::IdleTimer>();
    const Boxed copy = ReflectRef::of(idle).to_dynamic();
    // Two optionals follow one another: this one is empty when the data does not fit, and the one
    // from take is empty when the box holds another type.
    std::optional<Boxed> built = info.ops().from_reflect(info, copy.as_ref());
    ASSERT_TRUE(built);
    const std::optional<stand_in::IdleTimer> value = built->take<stand_in::IdleTimer>();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->timer, idle.timer);
    EXPECT_TRUE(value->movement_hint_visible);
    EXPECT_FALSE(value->interaction_hint_visible);

    // Further fields are ignored.
    DynamicStruct extra = idle_patch(true, false, true);
    extra.insert("fourth", 4);
    built = info.ops().from_reflect(info, ReflectRef::of(extra));
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->downcast<stand_in::IdleTimer>()->interaction_hint_visible);
}

TEST(ConvertStruct, GivesNothingForAMissingFieldAWrongLeafOrAnotherKind) {
    const engine::TypeInfo& info = engine::type_info<stand_in::IdleTimer>();
    // Two of three fields are given. Building a new value needs every field, as there is no
    // existing object to supply the third.
    DynamicStruct missing;
    missing.insert("timer", sample_idle().timer);
    missing.insert("movement_hint_visible", true);
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(missing)));

    DynamicStruct integer = idle_patch(true, false, false);
    // The patch already holds a bool under this name, so the conversion gives nothing only because
    // the integer is what it finds there. An integer 1 does not pass for true.
    integer.insert("movement_hint_visible", 1);
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(integer)));

    DynamicStruct no_timer = idle_patch(false, false, false);
    // A duration is not turned into a timer, although a timer is made from one.
    no_timer.insert("timer", engine::Duration::from_secs(3u));
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(no_timer)));

    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(true)));
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(stand_in::SplashTimer{})));
}

// No field is required, so there is nothing that could be missing and surplus ones are ignored.
// The value still has to be a struct: a tuple struct or a leaf gives nothing.
TEST(ConvertStruct, AFieldlessTypeConvertsFromEveryStruct) {
    const engine::TypeInfo& info = engine::type_info<stand_in::Player>();
    EXPECT_TRUE(info.ops().from_reflect(info, ReflectRef::of(DynamicStruct{})));
    EXPECT_TRUE(info.ops().from_reflect(info, ReflectRef::of(sample_idle())));
    EXPECT_TRUE(info.ops().from_reflect(info, ReflectRef::of(idle_patch(true, true, true))));
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(DynamicTupleStruct{})));
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(3)));
}

TEST(ConvertTupleStruct, NeedsFieldZeroToBeATimer) {
    const engine::TypeInfo& info = engine::type_info<stand_in::SplashTimer>();
    DynamicTupleStruct good;
    good.insert(sample_idle().timer);
    // Only field zero is read. The surplus second field is ignored here, although the same surplus
    // makes a comparison answer "not equal".
    good.insert(false);
    std::optional<Boxed> built = info.ops().from_reflect(info, ReflectRef::of(good));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->downcast<stand_in::SplashTimer>()->timer, sample_idle().timer);

    DynamicTupleStruct leaf;
    leaf.insert(true);
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(leaf)));
    // An empty tuple struct has the right kind but no field zero to build from.
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(DynamicTupleStruct{})));
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(idle_patch(true, true, true))));
}

TEST(ConvertStruct, ColoursConvertThroughTheirOwnChannels) {
    const engine::TypeInfo& info = engine::type_info<stand_in::InteractionPalette>();
    const stand_in::InteractionPalette palette{engine::Color::srgb(0.1f, 0.2f, 0.3f),
                                               engine::Color::white(), engine::Color::black()};
    const Boxed copy = ReflectRef::of(palette).to_dynamic();
    // Each field of the palette is itself a dynamic struct by now, so the conversion has to build
    // the colours from their channels first.
    std::optional<Boxed> built = info.ops().from_reflect(info, copy.as_ref());
    ASSERT_TRUE(built);
    EXPECT_EQ(built->downcast<stand_in::InteractionPalette>()->none, palette.none);

    DynamicStruct short_colour;
    // Green, blue and alpha are missing, so this colour cannot be built, and the failure passes up
    // to the palette. The other two colours are complete, which leaves this one as the only cause.
    short_colour.insert("red", 1.0f);
    DynamicStruct bad;
    bad.insert("none", engine::Boxed::make(std::move(short_colour)));
    bad.insert("hovered", engine::Color::white());
    bad.insert("pressed", engine::Color::white());
    EXPECT_FALSE(info.ops().from_reflect(info, ReflectRef::of(bad)));
}

}  // namespace
