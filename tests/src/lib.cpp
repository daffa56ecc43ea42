// The top-level plugin as the program builds it, headless on the offscreen video driver: the
// update phases in their order, the start-up systems, and the engine settings it replaces.
#include "src/lib.hpp"

#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/playback.hpp"
#include "engine/render/clear_color.hpp"
#include "engine/time/duration.hpp"
#include "engine/time/time_plugin.hpp"

#include "src/camera.hpp"

namespace {

using spirewalk::UpdatePhase;

// The phase of every probe that ran, in the order they ran.
struct PhaseRuns {
    // One entry is added per probe run, so a probe that ran twice in a frame would show as well as
    // one out of order.
    std::vector<UpdatePhase> runs;
};

// The phase is a template argument, so each instantiation is a separate function that needs no
// captured state.
template <UpdatePhase phase>
void probe(engine::ResMut<PhaseRuns> runs) {
    runs.write().runs.push_back(phase);
}

class Game : public ::testing::Test {
  protected:
    std::size_t cameras() {
        return app.world()
            .query<engine::Entity, engine::With<spirewalk::camera::MainCamera>>()
            .count();
    }

    Game() {
        // The plugin is added here but no frame is run, so each test decides when start-up
        // happens.
        app.add_plugins(spirewalk::AppPlugin{});
        app.insert_resource(
            engine::TimeUpdateStrategy::manual(engine::Duration::from_secs_f32(1.0f / 60.0f)));
    }

    engine::App app;
};

TEST_F(Game, ChainsTheThreePhasesInOrderEveryFrame) {
    // Registered last phase first, so that only the chain can put them in order.
    app.init_resource<PhaseRuns>();
    app.add_systems(engine::Update,
                    engine::SystemConfigs(probe<UpdatePhase::Update>).in_set(UpdatePhase::Update));
    app.add_systems(
        engine::Update,
        engine::SystemConfigs(probe<UpdatePhase::RecordInput>).in_set(UpdatePhase::RecordInput));
    app.add_systems(
        engine::Update,
        engine::SystemConfigs(probe<UpdatePhase::TickTimers>).in_set(UpdatePhase::TickTimers));
    app.update();
    // The second frame shows that the order holds after start-up too.
    app.update();
    const std::vector<UpdatePhase> frame{UpdatePhase::TickTimers, UpdatePhase::RecordInput,
                                         UpdatePhase::Update};
    // `insert` must not be given iterators into the vector it grows, so `frame` stays a separate
    // source. The result has six entries, the three phases twice.
    std::vector<UpdatePhase> two_frames = frame;
    two_frames.insert(two_frames.end(), frame.begin(), frame.end());
    EXPECT_EQ(app.world().resource<PhaseRuns>().runs, two_frames);
}

TEST_F(Game, StartsWithTheCameraAndThePaletteBackground) {
    // The camera is counted only after a frame, because start-up systems run in the first update.
    app.update();
    EXPECT_EQ(cameras(), 1u);
    const engine::Color clear = app.world().resource<engine::ClearColor>().color;
    // The three channels are 250/255, 244/255 and 237/255, compared with a small float tolerance.
    EXPECT_FLOAT_EQ(clear.red, 0.98039216f);
    EXPECT_FLOAT_EQ(clear.green, 0.95686275f);
    EXPECT_FLOAT_EQ(clear.blue, 0.92941177f);
    EXPECT_EQ(clear.alpha, 1.0f);
    // Start-up runs once.
    app.update();
    EXPECT_EQ(cameras(), 1u);
}

TEST_F(Game, OpensTheTitledWindowAndTurnsTheVolumeDown) {
    // SDL returns the window whose OpenGL context is current on this thread. No update comes
    // first, so adding the plugin alone must have opened it.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Spirewalk: Quenmere");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // This overwrites the same two variables, so the size checks must come before it.
    SDL_GetWindowMinimumSize(window, &width, &height);
    EXPECT_EQ(width, 180);
    EXPECT_EQ(height, 120);
    // The flags are a bit mask, so other bits may be set as well.
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);

    EXPECT_EQ(app.world().resource<engine::GlobalVolume>().volume, 0.2f);
}

TEST_F(Game, IsOneUniquePluginNamedForItsType) {
    EXPECT_EQ(spirewalk::AppPlugin{}.name(), "spirewalk::AppPlugin");
    // The fixture's constructor has already added one, so this is the second and must be refused.
    EXPECT_THROW(app.add_plugins(spirewalk::AppPlugin{}), std::logic_error);
}

// A plain `TEST`, since the names need no app or window.
TEST(UpdatePhaseText, NamesEachPhase) {
    EXPECT_EQ(spirewalk::to_string(UpdatePhase::TickTimers), "TickTimers");
    EXPECT_EQ(spirewalk::to_string(UpdatePhase::RecordInput), "RecordInput");
    EXPECT_EQ(spirewalk::to_string(UpdatePhase::Update), "Update");
}

}  // namespace
