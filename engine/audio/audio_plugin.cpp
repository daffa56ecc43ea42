// Playing the world's sounds: starting loaded players, following their settings and the global
// volume, moving silent output on by frame time, and settling sounds that ended or lost their
// entity.
#include "engine/audio/audio_plugin.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/log/format.hpp"
#include "engine/time/time.hpp"

namespace engine {

namespace {

constexpr const char* log_target = "engine::audio";

// On an entity whose sound has started; `finished` once a `Once` sound has ended, so it is not
// started again.
struct PlayingSound {
    SoundId id;
    bool finished = false;
};

// The entity of every sound in the mixer. Only a handful play at once, so a flat list is the
// cheapest to scan each frame.
struct PlayingSounds {
    std::vector<std::pair<Entity, SoundId>> sounds;
};

void sync_global_volume(Res<GlobalVolume> volume, Res<AudioDevice> device) {
    if (volume.is_changed()) {
        device->mixer()->set_global_volume(volume->volume);
    }
}

void update_playback(Query<PlayingSound, PlaybackSettings, Changed<PlaybackSettings>> sounds,
                     Res<AudioDevice> device) {
    Mixer& mixer = *device->mixer();
    for (auto [sound, settings] : sounds) {
        if (sound.finished) {
            continue;
        }
        mixer.set_volume(sound.id, settings.volume);
        mixer.set_speed(sound.id, settings.speed);
        mixer.set_paused(sound.id, settings.paused);
    }
}

void advance_silent_output(Res<AudioDevice> device, OptRes<Time> time) {
    if (time) {
        device->output().advance(time->delta().as_secs_f64());
    }
}

// Stops the sounds whose entity is gone or no longer has a player, then applies each ended
// sound's playback mode to its entity.
void settle_sounds(World& world) {
    auto* device = world.get_resource<AudioDevice>();
    auto* playing = world.get_resource<PlayingSounds>();
    if (device == nullptr || playing == nullptr) {
        return;
    }
    Mixer& mixer = *device->mixer();
    std::erase_if(playing->sounds, [&](const std::pair<Entity, SoundId>& entry) {
        const auto [entity, id] = entry;
        if (world.has<AudioPlayer>(entity) && world.has<PlayingSound>(entity)) {
            return false;
        }
        mixer.stop(id);
        world.remove<PlayingSound>(entity);
        return true;
    });

    for (const SoundId id : mixer.take_finished()) {
        const auto entry =
            std::find_if(playing->sounds.begin(), playing->sounds.end(),
                         [id](const std::pair<Entity, SoundId>& e) { return e.second == id; });
        if (entry == playing->sounds.end()) {
            continue;
        }
        const Entity entity = entry->first;
        playing->sounds.erase(entry);
        const PlaybackSettings* settings = world.get<PlaybackSettings>(entity);
        switch (settings ? settings->mode : PlaybackMode::Once) {
            case PlaybackMode::Despawn:
                world.despawn_recursive(entity);
                break;
            case PlaybackMode::Remove:
                world.remove<AudioPlayer>(entity);
                world.remove<PlaybackSettings>(entity);
                world.remove<PlayingSound>(entity);
                break;
            case PlaybackMode::Once:
            case PlaybackMode::Loop:
                if (auto sound = world.get_mut<PlayingSound>(entity)) {
                    sound->write().finished = true;
                }
                break;
        }
    }
}

void start_sounds(Commands commands,
                  Query<Entity, AudioPlayer, PlaybackSettings, Without<PlayingSound>> players,
                  Res<Assets<AudioSource>> sources, Res<AudioDevice> device,
                  ResMut<PlayingSounds> playing) {
    for (auto [entity, player, settings] : players) {
        auto source = sources->get_shared(player.source.id());
        if (!source) {
            // Not loaded yet (or never will be: the asset server logs that).
            continue;
        }
        const SoundId id =
            device->mixer()->play(std::move(source), settings.volume, settings.speed,
                                  settings.mode == PlaybackMode::Loop, settings.paused);
        playing.bypass_change_detection().sounds.emplace_back(entity, id);
        commands.entity(entity).insert(PlayingSound{id});
    }
}

}  // namespace

void AudioPlugin::build(App& app) {
    AudioDevice device;
    if (!device.output().has_device()) {
        log::info(log_target, "Sound plays silently: {}", device.output().silent_reason());
    }
    app.insert_resource(std::move(device));
    app.insert_resource(global_volume);
    app.init_resource<PlayingSounds>();
    // Sounds move on first, then the ended ones are settled, and new ones start from the
    // beginning at the end of the frame.
    app.add_systems(
        PostUpdate,
        systems(SystemConfigs(sync_global_volume).named("engine::audio::sync_global_volume"),
                SystemConfigs(update_playback).named("engine::audio::update_playback"),
                SystemConfigs(advance_silent_output).named("engine::audio::advance_silent_output"),
                SystemConfigs(settle_sounds).named("engine::audio::settle_sounds"),
                SystemConfigs(start_sounds).named("engine::audio::start_sounds"))
            .chain());
}

}  // namespace engine
