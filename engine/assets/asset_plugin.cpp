// The asset server as a resource, its poll, and the engine's own asset types.
#include "engine/assets/asset_plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/assets/asset_server.hpp"
#include "engine/assets/detail/publish_asset_events.hpp"
#include "engine/assets/image.hpp"
#include "engine/assets/init_asset.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/log/format.hpp"

namespace engine {

namespace {

constexpr const char* log_target = "engine::assets";

// Records failures and forgets dropped assets, then reports each failure once, in the log and
// to the failure events of its asset type.
void poll_asset_server(ResMut<AssetServer> server, ResMut<detail::LoadFailuresByType> failures) {
    AssetServer& assets = server.bypass_change_detection();
    assets.poll();
    for (LoadError& failure : assets.take_load_errors()) {
        log::error(log_target, "Failed to load asset \"{}\": {}", failure.path, failure.reason);
        auto& pending = failures.bypass_change_detection().pending;
        if (const auto of_type = pending.find(failure.id.type); of_type != pending.end()) {
            of_type->second.push_back(std::move(failure));
        }
    }
}

}  // namespace

void AssetPlugin::build(App& app) {
    app.insert_resource(AssetServer(settings));
    app.init_resource<detail::LoadFailuresByType>();
    app.add_systems(PreUpdate, SystemConfigs(poll_asset_server)
                                   .in_set(AssetSystems::Upkeep)
                                   .before(detail::AssetUpkeepStep::Deliver)
                                   .named("engine::assets::poll_asset_server"));
    init_asset<Image>(app);
    init_asset<AudioSource>(app);
}

}  // namespace engine
