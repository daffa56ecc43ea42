// Field access through reflected views: by name and index, names by index, counts, iteration,
// reading and writing leaves, and replacing a whole value from a box.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/reflect/reflect.hpp"

#include "tests/engine/reflect/stand_ins.hpp"

namespace {

using engine::Boxed;
using engine::ReflectMut;
using engine::ReflectRef;

// One object holds an instance of each reflected type. A case derives both its view and its
// expected addresses from the same object, which is what makes the pointers comparable.
struct Values {
    stand_in::IdleTimer idle;
    stand_in::Player player;
    stand_in::SplashTimer splash;
    stand_in::InteractionPalette palette{engine::Color::srgb(0.1f, 0.2f, 0.3f),
                                         engine::Color::srgb(0.4f, 0.5f, 0.6f),
                                         engine::Color::srgb(0.7f, 0.8f, 0.9f)};
};

// Both callbacks are plain function pointers, so the lambdas given for them cannot capture
// anything and must take what they need from the Values argument.
struct FieldsCase {
    const char* label;
    ReflectRef (*view)(const Values&);
    engine::ReflectKind kind;
    // Names by index; none where the field has no name.
    std::vector<std::optional<std::string>> names;
    // Field addresses in order.
    std::vector<const void*> (*addresses)(const Values&);

    // GoogleTest finds this overload by argument-dependent lookup and prints the label instead of
    // the raw bytes of the case.
    friend void PrintTo(const FieldsCase& c, std::ostream* out) { *out << c.label; }
};

class FieldAccess : public testing::TestWithParam<FieldsCase> {};

TEST_P(FieldAccess, ByNameAndIndexInDeclarationOrderAndNothingOutsideThem) {
    const FieldsCase& c = GetParam();
    // The view and the address list both point into this local, so it is declared first and
    // outlives them.
    const Values values;
    const ReflectRef view = c.view(values);
    const std::vector<const void*> addresses = c.addresses(values);

    EXPECT_EQ(view.kind(), c.kind);
    ASSERT_EQ(view.field_count(), c.names.size());
    const std::vector<ReflectRef> iterated = view.fields();
    // The loop indexes iterated by the expected count, so a shorter list has to stop the test
    // here.
    ASSERT_EQ(iterated.size(), c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(view.field_at(i));
        // Comparing addresses rather than values proves that the view aliases the real field. Two
        // fields with equal values, such as the two flags, could otherwise be mixed up unnoticed.
        EXPECT_EQ(view.field_at(i)->as_ptr(), addresses[i]);
        EXPECT_EQ(iterated[i].as_ptr(), addresses[i]);
        const auto name = view.name_at(i);
        // The name is converted to an optional string to match the expected type. For an unnamed
        // field both sides are empty and compare equal.
        EXPECT_EQ(name ? std::optional<std::string>(*name) : std::nullopt, c.names[i]);
        if (c.names[i]) {
            ASSERT_TRUE(view.field(*c.names[i]));
            EXPECT_EQ(view.field(*c.names[i])->as_ptr(), addresses[i]);
        }
    }
    // The count itself is the first index out of range. For Player that is 0, so even the first
    // index has to give nothing.
    EXPECT_FALSE(view.field_at(c.names.size()));
    EXPECT_FALSE(view.name_at(c.names.size()));
    // These near misses cover wrong case, the empty string, an index written as text and a
    // trailing space, so a lookup that trimmed, folded case or parsed numbers would fail here.
    for (const char* absent : {"Timer", "None", "", "0", "value", "timer "}) {
        if (c.kind == engine::ReflectKind::TupleStruct || std::string(absent) != "timer") {
            EXPECT_FALSE(view.field(absent)) << absent;
        }
    }
}

// The last argument turns each label into the test name suffix, so labels must be unique and
// contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    GameTypes, FieldAccess,
    testing::Values(FieldsCase{"IdleTimer",
                               [](const Values& v) { return ReflectRef::of(v.idle); },
                               engine::ReflectKind::Struct,
                               {"timer", "movement_hint_visible", "interaction_hint_visible"},
                               [](const Values& v) {
                                   // The element type is spelled out because the addresses have
                                   // different pointer types, a Timer and two bools, which have to
                                   // convert to const void*. Their order must follow the names
                                   // above.
                                   return std::vector<const void*>{
                                       &v.idle.timer, &v.idle.movement_hint_visible,
                                       &v.idle.interaction_hint_visible};
                               }},
                    FieldsCase{"Player",
                               [](const Values& v) { return ReflectRef::of(v.player); },
                               engine::ReflectKind::Struct,
                               {},
                               [](const Values&) { return std::vector<const void*>{}; }},
                    FieldsCase{
                        "SplashTimer",
                        [](const Values& v) { return ReflectRef::of(v.splash); },
                        engine::ReflectKind::TupleStruct,
                        {std::nullopt},
                        [](const Values& v) { return std::vector<const void*>{&v.splash.timer}; }},
                    FieldsCase{"InteractionPalette",
                               [](const Values& v) { return ReflectRef::of(v.palette); },
                               engine::ReflectKind::Struct,
                               {"none", "hovered", "pressed"},
                               [](const Values& v) {
                                   // All three fields are colours, so swapping two entries would
                                   // still compile and would only show up as an address mismatch.
                                   return std::vector<const void*>{
                                       &v.palette.none, &v.palette.hovered, &v.palette.pressed};
                               }}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return info.param.label; });

TEST(FieldAccess, NamesAreCaseSensitive) {
    const stand_in::IdleTimer idle;
    const ReflectRef view = ReflectRef::of(idle);
    ASSERT_TRUE(view.field("timer"));
    // The typed pointer is the address of the original member, so the downcast makes no copy.
    EXPECT_EQ(view.field("timer")->downcast<engine::Timer>(), &idle.timer);
    EXPECT_FALSE(view.field("Timer"));
    EXPECT_FALSE(view.field("Movement_hint_visible"));
}

TEST(FieldAccess, MutableViewsWriteLeavesAndNestedFields) {
    stand_in::IdleTimer idle;
    // The view itself is const yet allows writes: its constness covers the handle, not the object
    // it refers to.
    const ReflectMut view = ReflectMut::of(idle);
    *view.field("interaction_hint_visible")->downcast<bool>() = true;
    EXPECT_TRUE(idle.interaction_hint_visible);

    // The timer runs for three seconds, so one second of ticking leaves it unfinished, with the
    // elapsed time readable straight from idle.
    view.field_at(0)->downcast<engine::Timer>()->tick(engine::Duration::from_secs(1u));
    EXPECT_EQ(idle.timer.elapsed(), engine::Duration::from_secs(1u));

    // The write below goes through two levels of temporary views and still has to reach this local
    // palette.
    stand_in::InteractionPalette palette;
    *ReflectMut::of(palette).field("pressed")->field("green")->downcast<float>() = 0.25f;
    EXPECT_EQ(palette.pressed.green, 0.25f);

    // A view of the wrong type gives no typed access.
    EXPECT_EQ(view.field("timer")->downcast<bool>(), nullptr);
    // The whole value is refused in the same way as a field: asking for another type gives null,
    // not a reinterpretation.
    EXPECT_EQ(ReflectRef::of(idle).downcast<stand_in::Player>(), nullptr);
}

TEST(ReplaceFromBox, TakesOnlyAValueOfExactlyThisType) {
    stand_in::IdleTimer idle;
    const ReflectMut view = ReflectMut::of(idle);

    stand_in::IdleTimer other;
    other.movement_hint_visible = true;
    other.timer.tick(engine::Duration::from_secs(2u));
    // An empty result means the box was accepted. A refused box comes back to the caller as the
    // result instead.
    EXPECT_FALSE(view.set(Boxed::make(other)));
    EXPECT_TRUE(idle.movement_hint_visible);
    EXPECT_EQ(idle.timer, other.timer);

    // A dynamic value of the same shape is handed back, and so is a value of another type.
    stand_in::IdleTimer shaped;
    shaped.interaction_hint_visible = true;
    // This copy names IdleTimer as its represented type and has the same fields, yet set does not
    // convert it. Only a box holding a real IdleTimer will do.
    std::optional<Boxed> returned = view.set(ReflectRef::of(shaped).to_dynamic());
    ASSERT_TRUE(returned);
    EXPECT_TRUE(returned->is<engine::DynamicStruct>());
    EXPECT_FALSE(idle.interaction_hint_visible);

    returned = view.set(Boxed::make(stand_in::Player{}));
    ASSERT_TRUE(returned);
    EXPECT_TRUE(returned->is<stand_in::Player>());
    // The flag still has the value from the first, successful replacement, so neither refusal
    // altered the target.
    EXPECT_TRUE(idle.movement_hint_visible);
}

TEST(BoxedValue, IsTheValueItselfAndGivesItBackOnlyAsItsOwnType) {
    Boxed box = Boxed::make(stand_in::SplashTimer{});
    EXPECT_EQ(box.as_ref().kind(), engine::ReflectKind::TupleStruct);
    // The view taken from the box points directly at the stored value, with no wrapper in between.
    EXPECT_EQ(box.as_ref().as_ptr(), box.as_ptr());
    EXPECT_EQ(box.downcast<stand_in::SplashTimer>(), box.as_ptr());
    // Asking for the wrong type leaves the value inside, which is why the next take can still
    // succeed.
    EXPECT_FALSE(box.take<stand_in::IdleTimer>());
    EXPECT_FALSE(box.empty());
    const std::optional<stand_in::SplashTimer> taken = box.take<stand_in::SplashTimer>();
    ASSERT_TRUE(taken);
    // The nearest float to 1.8 is about 1.79999995232, which gives 1 second and 799,999,952
    // nanoseconds rather than a round 800 million.
    EXPECT_EQ(taken->timer.duration(), engine::Duration(1u, 799'999'952u));
    // A successful take moves ownership out, so the box is left empty.
    EXPECT_TRUE(box.empty());
}

}  // namespace
