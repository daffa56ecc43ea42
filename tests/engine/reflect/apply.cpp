// Applying a reflected or dynamic value onto a live one: field by field by name (by index for
// tuple structs), skipping unknown fields, stopping at the first failing field.
#include <gtest/gtest.h>

#include "engine/reflect/reflect.hpp"

#include "tests/engine/reflect/stand_ins.hpp"

namespace {

using engine::ApplyError;
using engine::DynamicStruct;
using engine::DynamicTupleStruct;
using engine::ReflectKind;
using engine::ReflectMut;
using engine::ReflectRef;

// A three-second timer that has already run for the given time. The callers pass one or two
// seconds, so it is still running and can be told apart from a fresh timer.
engine::Timer ticked_timer(std::uint64_t secs) {
    engine::Timer timer(engine::Duration::from_secs(3u), engine::TimerMode::Once);
    timer.tick(engine::Duration::from_secs(secs));
    return timer;
}

TEST(ApplyStruct, SetsKnownFieldsAndIgnoresUnknownOnes) {
    stand_in::IdleTimer idle;
    DynamicStruct patch;
    patch.insert("movement_hint_visible", true);
    // The value's type does not matter for an unknown name: the field is skipped before there is
    // anything to compare the integer with.
    patch.insert("not_a_field", 7);
    EXPECT_TRUE(ReflectMut::of(idle).apply(ReflectRef::of(patch)));
    EXPECT_TRUE(idle.movement_hint_visible);
    EXPECT_FALSE(idle.interaction_hint_visible);
    // A field the patch does not name keeps its value, so the timer still equals that of a fresh
    // object.
    EXPECT_EQ(idle.timer, stand_in::IdleTimer{}.timer);
}

TEST(ApplyStruct, StopsAtTheFirstFailingFieldKeepingTheEarlierOnes) {
    stand_in::IdleTimer idle;
    DynamicStruct patch;
    patch.insert("movement_hint_visible", true);
    // The failing field stands between two good ones on purpose. The patch's own order counts: the
    // type lists its timer first, so going by the type's order would have failed before the
    // movement flag was set.
    patch.insert("timer", false);
    patch.insert("interaction_hint_visible", true);

    const engine::ApplyResult result = ReflectMut::of(idle).apply(ReflectRef::of(patch));
    ASSERT_FALSE(result);
    // The error names the given type first and the target's type second.
    EXPECT_EQ(result.error(), ApplyError::mismatched_types("bool", "engine::Timer"));
    EXPECT_TRUE(idle.movement_hint_visible);
    // The third field was not reached. There is no rollback and no carrying on, so after an error
    // a caller has to expect a partly changed target.
    EXPECT_FALSE(idle.interaction_hint_visible);
    EXPECT_EQ(idle.timer, stand_in::IdleTimer{}.timer);
}

TEST(ApplyStruct, CopiesEveryFieldOfAnotherValueOfTheType) {
    stand_in::IdleTimer source;
    source.timer = ticked_timer(2u);
    source.interaction_hint_visible = true;
    stand_in::IdleTimer target;
    // The source is a live object rather than a dynamic one; both are read through the same kind
    // of view.
    ASSERT_TRUE(ReflectMut::of(target).apply(ReflectRef::of(source)));
    EXPECT_EQ(target.timer, source.timer);
    EXPECT_TRUE(target.interaction_hint_visible);
}

// One pair of target and given value with their kinds. Equal kinds mark the case that is expected
// to succeed instead of failing with a kind mismatch.
struct KindCase {
    const char* label;
    // A plain function pointer, so the lambda in the table may not capture anything.
    ReflectMut (*target)();
    engine::Boxed (*given)();
    ReflectKind from;
    ReflectKind to;
};

TEST(Apply, AValueOfAnotherKindIsAKindMismatchAndChangesNothing) {
    // These are static because a lambda without captures can still name static objects. The cases
    // share them, so a change made by one would remain visible in the checks after the loop.
    static stand_in::IdleTimer idle;
    static stand_in::Player player;
    static stand_in::SplashTimer splash;
    static stand_in::InteractionPalette palette;
    const KindCase cases[] = {
        {"leaf onto IdleTimer", [] { return ReflectMut::of(idle); },
         [] { return engine::Boxed::make(true); }, ReflectKind::Opaque, ReflectKind::Struct},
        {"tuple struct onto IdleTimer", [] { return ReflectMut::of(idle); },
         [] { return ReflectRef::of(splash).to_dynamic(); }, ReflectKind::TupleStruct,
         ReflectKind::Struct},
        {"tuple struct onto Player", [] { return ReflectMut::of(player); },
         [] { return engine::Boxed::make(DynamicTupleStruct{}); }, ReflectKind::TupleStruct,
         ReflectKind::Struct},
        {"struct onto SplashTimer", [] { return ReflectMut::of(splash); },
         [] { return ReflectRef::of(idle).to_dynamic(); }, ReflectKind::Struct,
         ReflectKind::TupleStruct},
        {"leaf onto SplashTimer", [] { return ReflectMut::of(splash); },
         [] { return engine::Boxed::make(ticked_timer(1u)); }, ReflectKind::Opaque,
         ReflectKind::TupleStruct},
        {"leaf onto InteractionPalette", [] { return ReflectMut::of(palette); },
         [] { return engine::Boxed::make(engine::Color::black()); }, ReflectKind::Struct,
         ReflectKind::Struct},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The box owns the value that as_ref looks into, so it must stay alive until the apply is
        // done.
        const engine::Boxed given = c.given();
        // Without this branch the colour case would be checked for an error it does not give.
        if (c.from == c.to) {
            // A colour is a struct: applying it onto the palette matches no field and succeeds.
            EXPECT_TRUE(c.target().apply(given.as_ref()));
            continue;
        }
        const engine::ApplyResult result = c.target().apply(given.as_ref());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), ApplyError::mismatched_kinds(c.from, c.to));
    }
    // Checked once after all cases: neither a mismatch nor the colour without matching fields may
    // have written anything.
    EXPECT_EQ(idle.timer, stand_in::IdleTimer{}.timer);
    EXPECT_FALSE(idle.movement_hint_visible);
    EXPECT_EQ(splash.timer, stand_in::SplashTimer{}.timer);
    EXPECT_EQ(palette.none, engine::Color{});
}

// A type without fields finds no counterpart for any given name, so each one is skipped and the
// apply succeeds, whether three fields are given or none.
TEST(ApplyStruct, AFieldlessTypeAcceptsEveryStructAndStaysAsItWas) {
    stand_in::Player player;
    stand_in::IdleTimer idle;
    idle.movement_hint_visible = true;
    EXPECT_TRUE(ReflectMut::of(player).apply(ReflectRef::of(idle)));
    EXPECT_TRUE(ReflectMut::of(player).apply(ReflectRef::of(DynamicStruct{})));
}

TEST(ApplyTupleStruct, AppliesFieldZeroAndSkipsFurtherFields) {
    stand_in::SplashTimer splash;
    DynamicTupleStruct patch;
    patch.insert(ticked_timer(1u));
    // Index 1 has no counterpart in the target. It is skipped like an unknown name in a struct, so
    // its type is not looked at.
    patch.insert(true);
    EXPECT_TRUE(ReflectMut::of(splash).apply(ReflectRef::of(patch)));
    EXPECT_EQ(splash.timer, ticked_timer(1u));
}

TEST(ApplyTupleStruct, FailsWithTheTimersErrorForAnotherLeafType) {
    stand_in::SplashTimer splash;
    DynamicTupleStruct patch;
    // The kinds agree here, as both sides are tuple structs. The error therefore comes from field
    // zero and speaks of types, not of kinds.
    patch.insert(1.5f);
    const engine::ApplyResult result = ReflectMut::of(splash).apply(ReflectRef::of(patch));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), ApplyError::mismatched_types("float", "engine::Timer"));
    EXPECT_FALSE(result.error().message().empty());
}

TEST(ApplyStruct, ReachesIntoNestedColoursChannelByChannel) {
    // All channels start at one, so each channel that a patch touches stands out.
    stand_in::InteractionPalette palette{engine::Color::white(), engine::Color::white(),
                                         engine::Color::white()};
    DynamicStruct hovered;
    // Only one channel is given. The apply goes down into the colour instead of replacing it, so
    // (1, 1, 1, 1) becomes (0.5, 1, 1, 1).
    hovered.insert("red", 0.5f);
    DynamicStruct patch;
    patch.insert("hovered", engine::Boxed::make(std::move(hovered)));
    // A real colour and a dynamic struct can stand side by side in one patch, since both are
    // structs to the apply.
    patch.insert("pressed", engine::Color::black());
    ASSERT_TRUE(ReflectMut::of(palette).apply(ReflectRef::of(patch)));
    EXPECT_EQ(palette.none, engine::Color::white());
    EXPECT_EQ(palette.hovered, engine::Color::srgba(0.5f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(palette.pressed, engine::Color::black());

    // A channel of the wrong leaf type fails after the channels before it.
    DynamicStruct bad_channel;
    bad_channel.insert("red", 0.25f);
    // This literal is a double and the channel is a float. Leaf types must match exactly, and even
    // a value that would fit is not converted.
    bad_channel.insert("green", 1.0);
    DynamicStruct bad;
    bad.insert("none", engine::Boxed::make(std::move(bad_channel)));
    const engine::ApplyResult result = ReflectMut::of(palette).apply(ReflectRef::of(bad));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), ApplyError::mismatched_types("double", "float"));
    // Stopping at the first failure holds inside nested values too: red was already written as
    // 0.25 when green failed, and it stays.
    EXPECT_EQ(palette.none, engine::Color::srgba(0.25f, 1.0f, 1.0f, 1.0f));
}

}  // namespace
