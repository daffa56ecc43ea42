// The splash screen: the splash image fading in and out on a grey panel until a timer, or
// Escape, moves the game on to the loading screen. Also the reusable image fade.
#pragma once

#include "engine/app/app.hpp"
#include "engine/assets/asset_server.hpp"
#include "engine/reflect/builder.hpp"
#include "engine/time/time.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/image_node.hpp"

#include "src/screens/screen.hpp"

namespace spirewalk::screens::splash {

// How long the splash screen lasts, as the timer holds it: 1 s + 799,999,952 ns.
inline constexpr float kSplashDurationSecs = 1.8f;

// One-shot timer of the splash screen; present only while the screen is shown.
struct SplashTimer {
    engine::Timer timer = engine::Timer::from_seconds(kSplashDurationSecs, engine::TimerMode::Once);

    friend bool operator==(const SplashTimer&, const SplashTimer&) = default;
};

// Fades an interface image in, holds it and fades it out again. Seconds.
struct UiImageFadeInOut {
    // Whole length of fade-in, hold and fade-out.
    float total_duration = 0.0f;
    // Fading in and out together; each takes half.
    float fade_duration = 0.0f;
    // Since the image appeared.
    float elapsed = 0.0f;

    friend bool operator==(const UiImageFadeInOut&, const UiImageFadeInOut&) = default;
};

// The fade's alpha at its current `elapsed`: a trapezoid from 0 up to 1, held, and back to 0 at
// `total_duration`.
float fade_alpha(const UiImageFadeInOut& fade);

// The grey full-window panel with the splash image, scoped to the splash screen.
void spawn_splash_screen(engine::Commands commands, engine::ResMut<engine::AssetServer> server);
// Queues `insert_default_splash_timer`.
void insert_splash_timer(engine::Commands commands);
// Inserts the default timer unless one exists.
void insert_default_splash_timer(engine::World& world);
void remove_splash_timer(engine::Commands commands);
void tick_splash_timer(engine::Res<engine::Time> time, engine::ResMut<SplashTimer> timer);
// Asks for the loading screen in the frame the timer finishes.
void check_splash_timer(engine::ResMut<SplashTimer> timer,
                        engine::ResMut<engine::NextState<Screen>> next);
// Asks for the loading screen at once.
void continue_to_loading_screen(engine::ResMut<engine::NextState<Screen>> next);
void tick_fade_in_out(engine::Res<engine::Time> time,
                      engine::Query<engine::Mut<UiImageFadeInOut>> fades);
// Sets the image colour's alpha from the fade, every frame.
void apply_fade_in_out(engine::Query<UiImageFadeInOut, engine::Mut<engine::ImageNode>> images);

void plugin(engine::App& app);

}  // namespace spirewalk::screens::splash

template <>
struct engine::Reflect<spirewalk::screens::splash::SplashTimer> {
    static TypeInfo info() {
        using T = spirewalk::screens::splash::SplashTimer;
        return TupleStructInfo::of<T>("spirewalk::screens::splash::SplashTimer")
            .field(&T::timer)
            .resource();
    }
};
