// The splash screen: its panel and image, the fade, the timer that moves on to the loading
// screen, Escape, and the timer's registration for inspection.
#include "src/screens/splash.hpp"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_server.hpp"
#include "engine/ecs/name.hpp"
#include "engine/reflect/reflect.hpp"
#include "engine/ui/node.hpp"

#include "src/lib.hpp"
#include "tests/common/headless_app.hpp"
#include "tests/common/media_app.hpp"
#include "tests/common/media_files.hpp"

namespace {

using engine::Duration;
using spirewalk::screens::Screen;
using spirewalk::screens::splash::fade_alpha;
using spirewalk::screens::splash::SplashTimer;
using spirewalk::screens::splash::UiImageFadeInOut;

// Follows the splash screen from its first frame to the change to Loading. SplashApp fixes the
// length of each frame, so a test knows the timer's elapsed time after any number of updates and
// can predict the fade and the frame of the request. A request shows up as a pending NextState
// first, and the screen itself changes in the following update. The sampler test uses real media
// plugins and a file on disk instead, and the last tests look at the fade formula and the timer's
// reflection data on their own.
constexpr std::uint64_t kSplashNanos = 1'799'999'952u;

// The splash plugin alone on a headless clock whose frames last `step` (the first lasts 0).
struct SplashApp {
    explicit SplashApp(Duration step) {
        test_support::add_headless_clock(app);
        // Set after the headless clock, so this step is the one in force.
        app.insert_resource(engine::TimeUpdateStrategy::manual(step));
        test_support::add_asset_tracking(app);
        // The splash plugin is added without the rest of the game, so the fixture chains the
        // phases itself: timers tick first, then input is recorded, then the remaining updates
        // run.
        app.configure_sets(engine::Update, engine::sets(spirewalk::UpdatePhase::TickTimers,
                                                        spirewalk::UpdatePhase::RecordInput,
                                                        spirewalk::UpdatePhase::Update)
                                               .chain());
        app.insert_state(Screen::Splash);
        app.enable_state_scoped_entities<Screen>();
        app.add_plugins(spirewalk::screens::splash::plugin);
    }

    engine::World& world() { return app.world(); }
    Screen screen() { return world().resource<engine::State<Screen>>().value; }
    std::optional<Screen> requested() {
        return world().resource<engine::NextState<Screen>>().pending;
    }
    void press_escape() {
        test_support::keys(app).press(engine::KeyCode::Escape);
        app.update();
        test_support::keys(app).release(engine::KeyCode::Escape);
        // Clears the just-pressed and just-released marks, so the next frame does not see this key
        // press again.
        test_support::keys(app).clear_just();
    }
    // Gives nullopt both for no image and for several, so a value means that exactly one exists.
    std::optional<engine::Entity> image() {
        std::vector<engine::Entity> found;
        for (engine::Entity e : world().query<engine::Entity, engine::With<UiImageFadeInOut>>()) {
            found.push_back(e);
        }
        if (found.size() != 1) {
            return std::nullopt;
        }
        return found.front();
    }
    // Needs exactly one splash image alive: the optional is dereferenced unchecked, so this must
    // not be called once the screen has been left.
    float alpha() { return world().get<engine::ImageNode>(*image())->color.alpha; }

    engine::App app;
};

TEST(SplashTimerDefault, IsAOneShotOf1Point8SecondsAsSinglePrecisionGivesIt) {
    const SplashTimer splash;
    // The nearest float to 1.8 is about 1.79999995232, which gives 1,799,999,952 whole nanoseconds
    // and not 1,800,000,000.
    EXPECT_EQ(splash.timer.duration(), Duration::from_nanos(kSplashNanos));
    EXPECT_EQ(splash.timer.mode(), engine::TimerMode::Once);
    EXPECT_EQ(splash.timer.elapsed(), Duration::ZERO);
    EXPECT_FALSE(splash.timer.paused());
    EXPECT_FALSE(splash.timer.finished());
}

TEST(SplashScreen, SpawnsTheGreyPanelWithTheFadingImageScopedToTheSplashScreen) {
    SplashApp splash(Duration::from_millis(10));
    engine::App& app = splash.app;
    engine::World& world = app.world();
    app.update();
    ASSERT_TRUE(splash.image());
    const engine::Entity picture = *splash.image();
    EXPECT_EQ(world.get<engine::Name>(picture)->value, "Splash image");
    engine::Node width_only;
    width_only.width = engine::percent(70.0f);
    // Compares the whole node with a default one that has its width set, so a change to another
    // layout field fails here too.
    EXPECT_EQ(*world.get<engine::Node>(picture), width_only);
    // The elapsed part is exactly 0 despite the 10 ms step, because the first frame lasts no time.
    EXPECT_EQ(*world.get<UiImageFadeInOut>(picture), (UiImageFadeInOut{1.8f, 0.6f, 0.0f}));
    const engine::ImageNode& node = *world.get<engine::ImageNode>(picture);
    EXPECT_TRUE(node.image.is_strong());
    EXPECT_EQ(node.color.red, 1.0f);
    EXPECT_EQ(node.color.green, 1.0f);
    EXPECT_EQ(node.color.blue, 1.0f);

    const std::optional<engine::Entity> root = world.parent_of(picture);
    ASSERT_TRUE(root);
    EXPECT_EQ(world.get<engine::Name>(*root)->value, "Splash screen");
    EXPECT_EQ(world.get<engine::BackgroundColor>(*root)->color,
              engine::Color::srgb(0.157f, 0.157f, 0.157f));
    // The scope sits on the panel, not on the image; the image goes with it as its child.
    ASSERT_NE(world.get<engine::StateScoped<Screen>>(*root), nullptr);
    EXPECT_EQ(world.get<engine::StateScoped<Screen>>(*root)->state, Screen::Splash);
    EXPECT_EQ(world.get<engine::Node>(*root)->position_type, engine::PositionType::Absolute);
    EXPECT_TRUE(world.contains_resource<SplashTimer>());
}

TEST(SplashScreen, TheImageComesFromItsPathWithALinearClampedSampler) {
    testing_media::TempFolder temp;
    // Two by two pixels of four bytes each make the 16 bytes. The file has to exist before the
    // plugin asks for it.
    testing_media::write_png(temp.path() / "images" / "splash.png", 2, 2,
                             std::vector<std::uint8_t>(16, 90));
    engine::App app;
    testing_media::add_media_plugins(app, temp.path());
    // SplashApp is not used here, so the key state that Escape is read from has to be put in by
    // hand.
    app.init_resource<engine::ButtonInput<engine::KeyCode>>();
    app.insert_state(Screen::Splash);
    app.enable_state_scoped_entities<Screen>();
    app.add_plugins(spirewalk::screens::splash::plugin);
    app.update();

    const auto* node =
        app.world().query<engine::ImageNode, engine::With<UiImageFadeInOut>>().single();
    ASSERT_NE(node, nullptr);
    // While the image lives, loading its path again gives the same asset.
    const engine::Handle<engine::Image> by_path =
        app.world().resource<engine::AssetServer>().load<engine::Image>("images/splash.png");
    EXPECT_EQ(node->image.id(), by_path.id());

    const auto& images = app.world().resource<engine::Assets<engine::Image>>();
    // Loading finishes some frames later. Until then the handle's id can be compared, but there is
    // no image whose sampler could be read.
    ASSERT_TRUE(testing_media::update_until(app, [&] { return images.contains(by_path.id()); }));
    const engine::ImageSampler& sampler = images.get(by_path)->sampler;
    EXPECT_EQ(sampler.mag_filter, engine::FilterMode::Linear);
    EXPECT_EQ(sampler.min_filter, engine::FilterMode::Linear);
    EXPECT_EQ(sampler.mipmap_filter, engine::FilterMode::Linear);
    EXPECT_EQ(sampler.address_mode_u, engine::AddressMode::ClampToEdge);
    EXPECT_EQ(sampler.address_mode_v, engine::AddressMode::ClampToEdge);
    EXPECT_EQ(sampler.address_mode_w, engine::AddressMode::ClampToEdge);
    EXPECT_EQ(sampler.lod_min_clamp, 0.0f);
    EXPECT_EQ(sampler.lod_max_clamp, 32.0f);
    EXPECT_EQ(sampler.anisotropy_clamp, 1u);
}

// Frames whose steps add up to exactly the duration finish it; one nanosecond short does not.
TEST(SplashScreen, TheTimerRequestsLoadingInTheFrameItsElapsedTimeReachesTheDuration) {
    struct Case {
        std::uint64_t step_nanos;
        int ticks_to_finish;
    };
    // A third of the duration is exactly 599,999,984 ns, so three frames finish it. With one
    // nanosecond less per frame, three frames reach 1,799,999,949 ns, 3 short, and a fourth is
    // needed. The last case overshoots the duration in a single frame.
    for (const Case c : {Case{kSplashNanos / 3, 3}, Case{kSplashNanos / 3 - 1, 4},
                         Case{kSplashNanos, 1}, Case{5'000'000'000u, 1}}) {
        SCOPED_TRACE(c.step_nanos);
        SplashApp splash(Duration::from_nanos(c.step_nanos));
        engine::App& app = splash.app;
        engine::World& world = app.world();
        app.update();  // enters the splash screen; the first frame lasts 0
        // Runs the frames before the last one, none of which may request anything: two for the
        // first case, none for a case that finishes in one tick.
        for (int tick = 1; tick < c.ticks_to_finish; ++tick) {
            app.update();
            EXPECT_FALSE(splash.requested()) << "after tick " << tick;
        }
        app.update();
        EXPECT_EQ(splash.requested(), Screen::Loading);
        EXPECT_TRUE(world.resource<SplashTimer>().timer.finished());
        // The request is pending but Splash has not been left yet, so the image still exists and
        // its alpha can be read.
        EXPECT_EQ(splash.alpha(), 0.0f) << "the fade ends with the timer";

        app.update();
        EXPECT_EQ(splash.screen(), Screen::Loading);
        EXPECT_FALSE(world.contains_resource<SplashTimer>());
        EXPECT_FALSE(splash.image());
        // No interface node is left at all, so the panel has gone together with its image.
        const std::size_t nodes = world.query<engine::Entity, engine::With<engine::Node>>().count();
        EXPECT_EQ(nodes, 0u);
    }
}

TEST(SplashScreen, EscapeSkipsToLoadingAndDoesNothingOnLaterScreens) {
    SplashApp splash(Duration::from_millis(100));
    engine::App& app = splash.app;
    engine::World& world = app.world();
    app.update();
    // Brings the elapsed time to 100 ms. Even after the frame of the press it is 200 ms, far from
    // the duration, so the request can come from Escape alone.
    app.update();
    splash.press_escape();
    EXPECT_EQ(splash.requested(), Screen::Loading);
    app.update();
    EXPECT_EQ(splash.screen(), Screen::Loading);
    EXPECT_FALSE(world.contains_resource<SplashTimer>());

    // The earlier request was used up by the screen change, so a pending value here could come
    // from this press alone.
    splash.press_escape();
    EXPECT_FALSE(splash.requested());
}

TEST(SplashScreen, ATimerAlreadyPresentIsKept) {
    SplashApp splash(Duration::from_millis(100));
    engine::App& app = splash.app;
    engine::World& world = app.world();
    // Inserted before the first update, which is the one that enters the screen. Five seconds
    // differs from the default, so a replaced timer would show.
    world.insert_resource(
        SplashTimer{engine::Timer(Duration::from_secs(5u), engine::TimerMode::Once)});
    app.update();
    EXPECT_EQ(world.resource<SplashTimer>().timer.duration(), Duration::from_secs(5u));
}

TEST(SplashScreen, TheImageFollowsTheFadeFrameByFrame) {
    SplashApp splash(Duration::from_secs_f32(0.15f));
    engine::App& app = splash.app;
    engine::World& world = app.world();
    // Elapsed after each frame: 0, 0.15, 0.30, ..., 1.65.
    const std::vector<float> expected = {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f,
                                         1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f};
    // Twelve frames end at 1.65 s, one step before the timer is due, so the image is there to be
    // read in each of them.
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        app.update();
        EXPECT_NEAR(splash.alpha(), expected[frame], 1e-4f);
        // The component's own elapsed time adds up one step at a time; the tolerance allows for
        // the rounding this collects.
        EXPECT_NEAR(world.get<UiImageFadeInOut>(*splash.image())->elapsed, 0.15f * frame, 1e-5f);
    }
}

TEST(FadeAlpha, IsATrapezoidOverTheTotalDuration) {
    struct Case {
        float total;
        float fade;
        float elapsed;
        float alpha;
    };
    const Case cases[] = {
        {1.8f, 0.6f, 0.0f, 0.0f},
        {1.8f, 0.6f, 0.15f, 0.5f},
        {1.8f, 0.6f, 0.3f, 1.0f},
        {1.8f, 0.6f, 0.9f, 1.0f},
        {1.8f, 0.6f, 1.5f, 1.0f},
        {1.8f, 0.6f, 1.65f, 0.5f},
        {1.8f, 0.6f, 1.8f, 0.0f},
        {1.8f, 0.6f, 7.0f, 0.0f},
        {1.8f, 0.6f, -1.0f, 0.0f},
        // Fading the whole time: full only at half time.
        {1.0f, 1.0f, 0.25f, 0.5f},
        {1.0f, 1.0f, 0.5f, 1.0f},
        {1.0f, 1.0f, 0.75f, 0.5f},
        // A fade longer than the whole never reaches full.
        {1.0f, 2.0f, 0.5f, 0.5f},
        // Zero length: fully visible, never NaN.
        {0.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.fade << " " << c.elapsed);
        EXPECT_NEAR(fade_alpha(UiImageFadeInOut{c.total, c.fade, c.elapsed}), c.alpha, 1e-5f);
    }
}

TEST(SplashTimerReflection, ThePluginRegistersItAsATupleStructResource) {
    engine::App app;
    app.insert_state(Screen::Splash);
    app.add_plugins(spirewalk::screens::splash::plugin);
    // Registering returns false when the type is already known, so this shows that the plugin did
    // it first.
    EXPECT_FALSE(engine::register_type<SplashTimer>(app)) << "already registered";

    const auto registry = app.world().resource<engine::AppTypeRegistry>().read();
    const engine::TypeRegistration* entry = registry->get<SplashTimer>();
    ASSERT_NE(entry, nullptr);
    // Lookup by path and by type lead to the same entry. The path is spelled out here, so renaming
    // the type or its namespace breaks this check.
    EXPECT_EQ(registry->get_with_type_path("spirewalk::screens::splash::SplashTimer"), entry);
    EXPECT_TRUE(registry->contains<engine::Timer>());
    // Registered as a resource and not as a component.
    EXPECT_EQ(entry->component(), nullptr);
    EXPECT_NE(entry->resource(), nullptr);
    const engine::TypeInfo& info = entry->type_info();
    EXPECT_EQ(info.kind(), engine::ReflectKind::TupleStruct);
    EXPECT_EQ(info.short_name(), "SplashTimer");
    ASSERT_EQ(info.field_count(), 1u);
    // Tuple struct fields have no name and are reached by their index.
    EXPECT_FALSE(info.field_at(0)->name());
    EXPECT_TRUE(info.field_at(0)->type_info().is<engine::Timer>());
}

TEST(SplashTimerReflection, ATwoFieldTupleAppliesItsFirstFieldAndComparesUnequal) {
    SplashTimer splash;
    const engine::Timer other(Duration::from_secs(2u), engine::TimerMode::Repeating);
    engine::DynamicTupleStruct value;
    // The first value matches the timer's one field; the second has no counterpart in SplashTimer.
    // Applying is still expected to succeed, copying the first and passing over the other.
    value.insert(other);
    value.insert(true);
    const engine::ReflectRef given = engine::ReflectRef::of(value);
    EXPECT_TRUE(engine::ReflectMut::of(splash).apply(given));
    EXPECT_EQ(splash.timer, other);
    // After the apply the first fields are equal, so the differing number of fields is what makes
    // the two unequal.
    EXPECT_EQ(engine::ReflectRef::of(splash).reflect_partial_eq(given), false);
    // The index written as a name finds nothing, while the same index as a number does.
    EXPECT_FALSE(engine::ReflectMut::of(splash).field("0"));
    ASSERT_TRUE(engine::ReflectMut::of(splash).field_at(0));
}

}  // namespace
