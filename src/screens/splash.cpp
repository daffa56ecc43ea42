// The splash screen: the splash image fading in and out.
#include "src/screens/splash.hpp"

#include <cmath>

#include "engine/assets/image.hpp"
#include "engine/ecs/name.hpp"
#include "engine/input/conditions.hpp"
#include "engine/input/key_code.hpp"
#include "engine/reflect/app_registry.hpp"
#include "engine/ui/node.hpp"

#include "src/lib.hpp"
#include "src/theme/widgets.hpp"

namespace spirewalk::screens::splash {

namespace {

// Shows a fading picture and asks for the loading screen when a one-shot timer ends or Escape goes
// down. Two clocks advance by the same frame delta: `elapsed` on the image entity drives only the
// alpha, while the SplashTimer resource ends the screen. Entering the screen spawns the panel and
// queues the timer; leaving removes the timer, and the panel goes with its state scope.
constexpr const char* kSplashImage = "images/splash.png";

}  // namespace

float fade_alpha(const UiImageFadeInOut& fade) {
    // fmax and fmin drop a NaN, so a zero-length fade (0 / 0 throughout) reads as fully
    // visible instead of NaN.
    float t = fade.elapsed / fade.total_duration;
    // Once `elapsed` has passed the total, t stays at 1 and the alpha at 0; unclamped, the alpha
    // would turn negative.
    t = std::fmax(t, 0.0f);
    t = std::fmin(t, 1.0f);
    const float r = fade.fade_duration / fade.total_duration;
    // Distance from the nearer end, scaled by the fade's share. With 1.8 s in total and 0.6 s of
    // fading, r is 1/3: at 0.15 s t is 0.083 and the alpha 0.167 / 0.333 = 0.5; from 0.3 s to 1.5
    // s the quotient is 1 or more and is cut to 1.
    const float a = (1.0f - std::fabs(2.0f * t - 1.0f)) / r;
    // A zero `fade_duration` with a real total makes the quotient infinite, or NaN at both ends;
    // either way the result is 1.
    return std::fmin(a, 1.0f);
}

void spawn_splash_screen(engine::Commands commands, engine::ResMut<engine::AssetServer> server) {
    // The splash picture is scaled to the window, so it is filtered smoothly.
    const engine::Handle<engine::Image> image = server.write().load_with_settings<engine::Image>(
        kSplashImage, engine::ImageLoaderSettings{engine::ImageSampler::linear()});
    theme::widgets::ui_root(commands)
        .insert(engine::Name("Splash screen"),
                engine::BackgroundColor{engine::Color::srgb(0.157f, 0.157f, 0.157f)},
                engine::StateScoped<Screen>{Screen::Splash})
        .with_children([&](engine::ChildBuilder& children) {
            engine::Node node;
            node.width = engine::percent(70.0f);
            // The fade shares its length with the default timer, so the picture is back at alpha 0
            // about when the screen ends. The 0.6 s make 0.3 s in and 0.3 s out.
            children.spawn(engine::Name("Splash image"), node,
                           engine::ImageNode{image, engine::Color::white()},
                           UiImageFadeInOut{kSplashDurationSecs, 0.6f, 0.0f});
        });
}

void insert_splash_timer(engine::Commands commands) {
    commands.queue(insert_default_splash_timer);
}

// Works on the world directly because it has to look before inserting: a timer already there keeps
// its length and progress.
void insert_default_splash_timer(engine::World& world) {
    if (!world.contains_resource<SplashTimer>()) {
        world.insert_resource(SplashTimer{});
    }
}

// Without this, the next entry would find the finished timer and keep it instead of starting a new
// one.
void remove_splash_timer(engine::Commands commands) {
    commands.remove_resource<SplashTimer>();
}

void tick_splash_timer(engine::Res<engine::Time> time, engine::ResMut<SplashTimer> timer) {
    timer.write().timer.tick(time->delta());
}

void check_splash_timer(engine::ResMut<SplashTimer> timer,
                        engine::ResMut<engine::NextState<Screen>> next) {
    // The flag is set by `tick_splash_timer`, so the tick belongs earlier in the frame than this
    // test.
    if (timer->timer.just_finished()) {
        next.write().set(Screen::Loading);
    }
}

void continue_to_loading_screen(engine::ResMut<engine::NextState<Screen>> next) {
    next.write().set(Screen::Loading);
}

void tick_fade_in_out(engine::Res<engine::Time> time,
                      engine::Query<engine::Mut<UiImageFadeInOut>> fades) {
    for (engine::Mut<UiImageFadeInOut> fade : fades) {
        // Grows past the total without a stop; `fade_alpha` does the limiting.
        fade.write().elapsed += time->delta_secs();
    }
}

void apply_fade_in_out(engine::Query<UiImageFadeInOut, engine::Mut<engine::ImageNode>> images) {
    for (auto [fade, image] : images) {
        // Only alpha is overwritten, so an image's own tint survives the fade.
        image.write().color.alpha = fade_alpha(fade);
    }
}

void plugin(engine::App& app) {
    app.add_systems(engine::OnEnter(Screen::Splash),
                    engine::SystemConfigs(spawn_splash_screen)
                        .named("spirewalk::screens::splash::spawn_splash_screen"));
    // These pairs are not chained: their phases alone put ticking and reading in order.
    app.add_systems(engine::Update,
                    engine::systems(engine::SystemConfigs(tick_fade_in_out)
                                        .in_set(UpdatePhase::TickTimers)
                                        .named("spirewalk::screens::splash::tick_fade_in_out"),
                                    engine::SystemConfigs(apply_fade_in_out)
                                        .in_set(UpdatePhase::Update)
                                        .named("spirewalk::screens::splash::apply_fade_in_out"))
                        .run_if(engine::in_state(Screen::Splash)));
    engine::register_type<SplashTimer>(app);
    app.add_systems(engine::OnEnter(Screen::Splash),
                    engine::SystemConfigs(insert_splash_timer)
                        .named("spirewalk::screens::splash::insert_splash_timer"));
    app.add_systems(engine::OnExit(Screen::Splash),
                    engine::SystemConfigs(remove_splash_timer)
                        .named("spirewalk::screens::splash::remove_splash_timer"));
    app.add_systems(engine::Update,
                    engine::systems(engine::SystemConfigs(tick_splash_timer)
                                        .in_set(UpdatePhase::TickTimers)
                                        .named("spirewalk::screens::splash::tick_splash_timer"),
                                    engine::SystemConfigs(check_splash_timer)
                                        .in_set(UpdatePhase::Update)
                                        .named("spirewalk::screens::splash::check_splash_timer"))
                        .run_if(engine::in_state(Screen::Splash)));
    // The key test comes first, so the screen is only looked at when Escape went down.
    app.add_systems(engine::Update,
                    engine::SystemConfigs(continue_to_loading_screen)
                        .run_if(engine::input_just_pressed(engine::KeyCode::Escape) &&
                                engine::in_state(Screen::Splash))
                        .named("spirewalk::screens::splash::continue_to_loading_screen"));
}

}  // namespace spirewalk::screens::splash
