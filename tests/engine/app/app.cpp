// How one frame runs: schedule order, chains and sync points, conditions, states, plugins,
// one-off systems and the exit status.
#include "engine/app/app.hpp"

#include <gtest/gtest.h>

#include "engine/log/capture.hpp"
#include "engine/time/time.hpp"
#include "engine/time/time_plugin.hpp"

using namespace engine;

namespace {

// Each test builds an app or a bare world, adds small lambdas as systems, runs update() a known
// number of times and then reads back what they left behind. Order is observed through the Trace
// resource, whose lines stand in the order the systems ran, while counts go into locals captured
// by reference. The state tests share a fixture that inserts Mode::Alpha before the first update,
// so that update carries out the initial entry. The later tests cover refused plugins, systems run
// directly on a World, the manual clock and how a run turns into an exit status.
enum class Mode : std::uint8_t { Alpha, Beta, Gamma };
enum class Phase : std::uint8_t { One, Two, Three };
struct Marker {};
struct Trace {
    std::vector<std::string> lines;
};

// The line is captured by value because the system runs during a later update(), long after this
// call has returned.
void record(App& app, const ScheduleLabel& label, std::string line) {
    app.add_systems(
        label, SystemConfigs([line](ResMut<Trace> trace) { trace.write().lines.push_back(line); }));
}

}  // namespace

TEST(Frame, FirstUpdateEntersInitialStateBeforeStartupThenRunsTheFrame) {
    App app;
    app.init_resource<Trace>();
    app.insert_state(Mode::Alpha);
    // The systems are registered in a scrambled order, so the expected sequence can only come from
    // the schedules themselves.
    record(app, Update, "update");
    record(app, PreUpdate, "pre-update");
    record(app, Startup, "startup");
    record(app, OnEnter(Mode::Alpha), "enter alpha");
    record(app, First, "first");
    record(app, PostUpdate, "post-update");
    app.update();
    EXPECT_EQ(app.world().resource<Trace>().lines,
              (std::vector<std::string>{"enter alpha", "startup", "first", "pre-update", "update",
                                        "post-update"}));
    // Emptying the trace isolates the second frame, which must show neither the state entry nor
    // the startup line again.
    app.world().resource<Trace>().lines.clear();
    app.update();
    EXPECT_EQ(app.world().resource<Trace>().lines,
              (std::vector<std::string>{"first", "pre-update", "update", "post-update"}));
}

TEST(Schedule, ChainAppliesCommandsBetweenMembersUnorderedSystemsWaitForTheEnd) {
    for (bool chained : {true, false}) {
        App app;
        // No expected result is 99, so a counting system that never ran fails in both rounds.
        std::size_t seen = 99;
        auto spawn = [](Commands commands) { commands.spawn(Marker{}); };
        auto count = [&seen](Query<Entity, With<Marker>> markers) { seen = markers.count(); };
        // The spawn is only queued by Commands. Chained, it is applied before count runs and count
        // sees 1. Without the chain, count sees 0.
        auto group = systems(spawn, count);
        if (chained) {
            group.chain();
        }
        app.add_systems(Update, std::move(group));
        app.update();
        EXPECT_EQ(seen, chained ? 1u : 0u) << (chained ? "chained" : "unordered");
        // By the end of the frame the queued spawn has been applied in both rounds, whatever count
        // saw.
        EXPECT_EQ((app.world().query<Entity, With<Marker>>().count()), 1u);
    }
}

TEST(Schedule, GroupConditionIsEvaluatedOnceForTheWholeGroup) {
    App app;
    int evaluations = 0;
    int runs = 0;
    app.insert_resource(Marker{});
    // OptRes lets the condition run when Marker is absent, where it yields false instead of
    // stopping the evaluation.
    auto condition = Condition([&evaluations](OptRes<Marker> marker) {
        ++evaluations;
        return static_cast<bool>(marker);
    });
    // The first member removes what the condition looks for; the others still run this frame.
    auto first = [&runs](Commands commands) {
        ++runs;
        commands.remove_resource<Marker>();
    };
    auto other = [&runs]() { ++runs; };
    // The chain applies the removal before the other two members run, so a condition checked per
    // member would skip them. In frame one there is 1 evaluation and 3 runs. In frame two Marker
    // is gone, so evaluations reach 2 and runs stay at 3.
    app.add_systems(Update, systems(first, other, other).chain().run_if(condition));
    app.update();
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(runs, 3);
    app.update();
    EXPECT_EQ(evaluations, 2);
    EXPECT_EQ(runs, 3);
}

TEST(Schedule, ChainedSetsOrderTheirMembersWhateverTheRegistrationOrder) {
    App app;
    app.init_resource<Trace>();
    app.configure_sets(Update, sets(Phase::One, Phase::Two, Phase::Three).chain());
    auto add = [&](Phase phase, std::string line) {
        app.add_systems(Update, SystemConfigs([line](ResMut<Trace> trace) {
                                    trace.write().lines.push_back(line);
                                }).in_set(phase));
    };
    add(Phase::Three, "three");
    add(Phase::Two, "two");
    // This system belongs to no set, so its position is left open and is not checked.
    record(app, Update, "free");
    add(Phase::One, "one");
    app.update();
    const auto& lines = app.world().resource<Trace>().lines;
    // Iterators into the same vector compare by position, so a smaller one means the line was
    // recorded earlier.
    auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s); };
    EXPECT_LT(at("one"), at("two"));
    EXPECT_LT(at("two"), at("three"));
}

TEST(Schedule, OrderingCycleIsAClearError) {
    App app;
    app.configure_sets(Update, sets(Phase::One, Phase::Two).chain());
    // Each chain is valid alone, but together they want One before Two and Two before One.
    // Configuring them must not throw here, since only update() is expected to report the cycle.
    app.configure_sets(Update, sets(Phase::Two, Phase::One).chain());
    app.add_systems(Update, SystemConfigs([] {}).in_set(Phase::One));
    app.add_systems(Update, SystemConfigs([] {}).in_set(Phase::Two));
    EXPECT_THROW(app.update(), std::logic_error);
}

// ---- states ----

struct StateFixture : ::testing::Test {
    App app;
    int changed_runs = 0;
    // Gets one entry per run of the state_changed system, holding the state as it was in that
    // frame's Update.
    std::vector<Mode> seen_changes;

    // Inserting the state does not enter it yet. Tests can therefore still add
    // OnEnter(Mode::Alpha) systems in their bodies, before their first update.
    void SetUp() override {
        app.init_resource<Trace>();
        app.insert_state(Mode::Alpha);
        app.enable_state_scoped_entities<Mode>();
        app.add_systems(Update, SystemConfigs([this](Res<State<Mode>> state) {
                                    seen_changes.push_back(state->value);
                                }).run_if(state_changed<Mode>()));
    }
    // Only records the wish in NextState. current() keeps its old value until an update performs
    // the transition.
    void request(Mode mode) { app.world().resource<NextState<Mode>>().set(mode); }
    Mode current() { return app.world().resource<State<Mode>>().value; }
};

TEST_F(StateFixture, StateChangedHoldsOnceForTheInitialEntryAndOncePerChange) {
    // Of the four updates, the first reports Alpha and the third Beta. The second and fourth
    // change nothing and add no entry.
    app.update();
    app.update();
    request(Mode::Beta);
    app.update();
    app.update();
    EXPECT_EQ(seen_changes, (std::vector<Mode>{Mode::Alpha, Mode::Beta}));
}

TEST_F(StateFixture, RequestFromUpdateTakesEffectNextFrameAndLastWriteWins) {
    // The transition point of a frame has passed when Update runs, so frame one still ends in
    // Alpha. Frame two enters Beta because the second set() replaced Gamma, and the in_state
    // condition then stops further requests.
    app.add_systems(Update, SystemConfigs([](ResMut<NextState<Mode>> next) {
                                next.write().set(Mode::Gamma);
                                next.write().set(Mode::Beta);
                            }).run_if(in_state(Mode::Alpha)));
    app.update();
    EXPECT_EQ(current(), Mode::Alpha);
    app.update();
    EXPECT_EQ(current(), Mode::Beta);
}

TEST_F(StateFixture, OneTransitionPerFrameEvenWhenAnEnterScheduleRequestsAnother) {
    // The request for Gamma is made while the change to Beta is being carried out. It must stay
    // pending for the next frame instead of being followed at once or lost.
    app.add_systems(OnEnter(Mode::Beta), SystemConfigs([](ResMut<NextState<Mode>> next) {
                        next.write().set(Mode::Gamma);
                    }));
    app.update();
    request(Mode::Beta);
    app.update();
    EXPECT_EQ(current(), Mode::Beta);
    app.update();
    EXPECT_EQ(current(), Mode::Gamma);
}

TEST_F(StateFixture, ScopedEntitiesGoWithTheirDescendantsBeforeTheEnterSchedule) {
    std::size_t scoped_left_at_enter = 99;
    app.add_systems(
        OnEnter(Mode::Alpha), SystemConfigs([](Commands commands) {
            // Only the parent carries StateScoped. The Marker child has no scope of its own, so it
            // can disappear only as a descendant.
            commands.spawn(StateScoped<Mode>{Mode::Alpha}).with_children([](ChildBuilder& b) {
                b.spawn(Marker{});
            });
        }));
    app.add_systems(OnEnter(Mode::Beta),
                    SystemConfigs([&](Query<Entity, With<StateScoped<Mode>>> scoped,
                                      Query<Entity, With<Marker>> children) {
                        // Adding both counts makes a leftover parent or a leftover child show up
                        // as a nonzero result.
                        scoped_left_at_enter = scoped.count() + children.count();
                    }));
    app.update();
    EXPECT_EQ((app.world().query<Entity, With<Marker>>().count()), 1u);
    request(Mode::Beta);
    app.update();
    EXPECT_EQ(scoped_left_at_enter, 0u);
    EXPECT_EQ(app.world().entity_count(), 0u);
}

// ---- plugins ----

struct CountingPlugin final : Plugin {
    void build(App& app) override { app.init_resource<Trace>(); }
};
void function_plugin(App& app) {
    app.init_resource<Marker>();
}

TEST(Plugins, SecondInstanceOfAUniquePluginIsRefused) {
    App app;
    app.add_plugins(CountingPlugin{});
    // The two plugins are separate objects of one type, so uniqueness goes by type and not by
    // instance.
    EXPECT_THROW(app.add_plugins(CountingPlugin{}), std::logic_error);
    app.add_plugins(function_plugin);
    EXPECT_THROW(app.add_plugins(function_plugin), std::logic_error);
    app.update();
    // This lambda was never added before, so it is no duplicate. It is refused because the app has
    // already run a frame.
    EXPECT_THROW(app.add_plugins([](App&) {}), std::logic_error);
}

// ---- one-off systems ----

TEST(RunSystemOnce, AppliesCommandsBeforeReturningAndPassesTheInput) {
    World world;
    const bool ran = run_system_once_with(
        world,
        [](In<int> count, Commands commands) {
            for (int i = 0; i < *count; ++i) {
                commands.spawn(Marker{});
            }
        },
        3);
    EXPECT_TRUE(ran);
    // The count is read with no further step after the call, so the three spawns must already have
    // been applied when it returned.
    EXPECT_EQ(world.entity_count(), 3u);
}

TEST(RunSystemOnce, MissingResourceSkipsTheRunWithTheStandardWarning) {
    World world;
    log::CaptureSink capture;
    bool body_ran = false;
    // The world holds no Trace, so the Res parameter cannot be supplied. The name passed last is
    // the one the warning prints.
    const bool ran = run_system_once(
        world, [&](Res<Trace>, Commands) { body_ran = true; }, "spawn_things");
    EXPECT_FALSE(ran);
    EXPECT_FALSE(body_ran);
    EXPECT_TRUE(capture.contains(log::Level::Warn, "engine::ecs::system",
                                 "System spawn_things did not run because it requested "
                                 "inaccessible system parameter engine::Res<(anonymous "
                                 "namespace)::Trace>"))
        << ::testing::PrintToString(capture.records());
}

// ---- time and exit ----

TEST(Time, FirstDeltaIsZeroThenTheManualStep) {
    App app;
    app.add_plugins(TimePlugin{});
    // A fixed step makes the clock independent of real time. The first update gives a delta of
    // zero and the next two give 250 ms each, so elapsed is 500 ms.
    app.insert_resource(TimeUpdateStrategy::manual(Duration::from_millis(250)));
    app.update();
    EXPECT_EQ(app.world().resource<Time>().delta(), Duration::ZERO);
    app.update();
    app.update();
    EXPECT_EQ(app.world().resource<Time>().delta(), Duration::from_millis(250));
    EXPECT_EQ(app.world().resource<Time>().elapsed(), Duration::from_millis(500));
}

TEST(Exit, StatusIsTheExitCodeAndAThrownErrorIs101) {
    EXPECT_EQ(run_main([] { return AppExit::success(); }), 0);
    EXPECT_EQ(run_main([] { return AppExit::error(42); }), 42);
    // The exception leaves the system and app.run() and is turned into a status by run_main, so no
    // AppExit is ever returned here.
    EXPECT_EQ(run_main([]() -> AppExit {
                  App app;
                  app.add_systems(Update, SystemConfigs([] { throw std::runtime_error("boom"); }));
                  return app.run();
              }),
              kPanicExitStatus);
    App app;
    // Both events are sent in the same frame. The error must not be hidden by the success sent
    // before it.
    app.add_systems(Update, SystemConfigs([](EventWriter<AppExit> exit) {
                        exit.send(AppExit::success());
                        exit.send(AppExit::error(7));
                    }));
    EXPECT_EQ(app.run(), AppExit::error(7));
}
