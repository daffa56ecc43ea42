// The frame's render steps: upload changed assets and clear, draw the 3D scene, present.
#include "engine/render/render_plugin.hpp"

#include <unordered_map>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/ecs/detail/system_ticks.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/clear_color.hpp"
#include "engine/render/detail/instance_extraction.hpp"
#include "engine/render/frame_capture.hpp"
#include "engine/render/mesh3d.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/render_set.hpp"
#include "engine/visibility/culling.hpp"
#include "engine/visibility/visibility_plugin.hpp"

namespace engine {

namespace {

// Brings the renderer's caches up to date with the asset stores, then draws and presents one frame
// per update. RenderFrame ties the three systems together: prepare_frame inserts it once the
// window has a drawable size and the frame is begun, draw_opaque_3d and present_frame both ask for
// it, and present_frame removes it before the swap. Per-asset versions held in system-local state
// decide what is uploaded again. capture_frame works from outside: it sends a request, runs one
// update and picks up the event that present_frame sent.
constexpr const char* kLogTarget = "engine::render";

// In-memory stores, whose dropped assets go once a frame. Kept in one place so that the
// general asset registration can take it over.
template <class T>
void init_in_memory_asset(App& app) {
    app.init_resource<Assets<T>>();
    app.add_systems(PreUpdate, SystemConfigs([](ResMut<Assets<T>> assets) {
                                   // Goes around change detection so that this per-frame
                                   // housekeeping does not itself mark the store as changed.
                                   assets.bypass_change_detection().apply_drops();
                               }).named("apply_asset_drops"));
}

// What was last handed to the renderer per asset, so that each version is tried once (a mesh
// that fails validation is reported once, not every frame).
template <class T>
struct UploadedAssets {
    // The id is kept next to the map key because `contains` takes an AssetId, while the key is the
    // converted render id.
    struct Entry {
        AssetId<T> id;
        std::uint64_t version = 0;
    };
    std::unordered_map<RenderAssetId, Entry> entries;

    // Uploads first, then removes. With A, B and C recorded and A, B and D stored, the first pass
    // uploads D, which leaves four entries against three assets, so the sweep runs and removes C.
    template <class Upload, class Remove>
    void sync(const Assets<T>& assets, Upload&& upload, Remove&& remove) {
        assets.for_each([&](AssetId<T> id, const T& value) {
            const RenderAssetId key = detail::render_id(id);
            const std::uint64_t version = assets.version(id);
            auto [it, added] = entries.try_emplace(key, Entry{id, version});
            if (added || it->second.version != version) {
                // Recorded whatever `upload` makes of the asset, so a rejected version is not
                // tried again until the version changes.
                it->second.version = version;
                upload(key, version, value);
            }
        });
        // The pass above gave each stored asset an entry, so equal counts mean that no entry is
        // left over and the sweep can be skipped.
        if (entries.size() == assets.len()) {
            return;  // every uploaded asset is still there
        }
        for (auto it = entries.begin(); it != entries.end();) {
            if (assets.contains(it->second.id)) {
                ++it;
            } else {
                remove(it->first);
                it = entries.erase(it);
            }
        }
    }
};

struct UploadedRenderAssets {
    UploadedAssets<Mesh> meshes;
    UploadedAssets<StandardMaterial> materials;
};

// An early return leaves RenderFrame out and the caches untouched. Nothing is lost by that:
// versions are compared on the next drawn frame, so changes made while minimised are uploaded
// then.
void prepare_frame(ResMut<RenderContext> context, Res<Assets<Mesh>> meshes,
                   Res<Assets<StandardMaterial>> materials, OptRes<ClearColor> clear_color,
                   ResMut<RetainedInstances> instances, Local<UploadedRenderAssets> uploaded,
                   Commands commands) {
    RenderContext& ctx = context.bypass_change_detection();
    Window& window = ctx.window();
    const glm::uvec2 size = window.drawable_size();
    if (window.is_minimized() || size.x == 0 || size.y == 0) {
        return;
    }
    // The uploads and the clear below issue GL calls, which act on whichever context is current.
    window.make_current();
    Renderer& renderer = ctx.renderer();
    uploaded->meshes.sync(
        *meshes,
        [&](RenderAssetId id, std::uint64_t version, const Mesh& mesh) {
            renderer.upload_mesh(id, version, mesh);
            // Runs even if the renderer rejected the mesh, because a rejected mesh loses its
            // cached bounds too.
            instances.bypass_change_detection().mesh_changed(id);
        },
        [&](RenderAssetId id) { renderer.remove_mesh(id); });
    uploaded->materials.sync(
        *materials,
        [&](RenderAssetId id, std::uint64_t version, const StandardMaterial& material) {
            renderer.upload_material(id, version, material);
        },
        [&](RenderAssetId id) { renderer.remove_material(id); });
    renderer.begin_frame(size, clear_color ? clear_color->color : ClearColor{}.color);
    commands.insert_resource(RenderFrame{size});
}

struct DrawState {
    detail::ExtractionState extraction;
    bool warned_cameras = false;
};

// The unnamed Res<RenderFrame> is there to tie the system to a frame in progress; its value is not
// read.
void draw_opaque_3d(World& world, detail::SystemTicks ticks, Res<RenderFrame>,
                    Local<DrawState> state) {
    RetainedInstances& instances = world.resource<RetainedInstances>();
    RenderContext& context = world.resource<RenderContext>();
    Renderer& renderer = context.renderer();
    // Kept in step every drawn frame, whether or not a camera draws it.
    detail::extract_instances(world, ticks.window, state->extraction, instances);
    // Comes after extraction. The callback gives no bounds for a mesh the renderer does not hold,
    // such as one that failed validation.
    instances.finish([&](RenderAssetId mesh) { return renderer.mesh_bounds(mesh); });

    const GlobalTransform* eye = nullptr;
    const PerspectiveProjection* projection = nullptr;
    std::size_t active = 0;
    for (auto [transform, perspective, camera] :
         world.query<GlobalTransform, PerspectiveProjection, Camera, With<Camera3d>>()) {
        // Inactive cameras stop at the first test and are not counted, so two inactive cameras and
        // one active one give a count of 1 with both pointers on the active one.
        if (camera.is_active && ++active == 1) {
            eye = &transform;
            projection = &perspective;
        }
    }
    if (active != 1) {
        // Warns once per stretch of frames. The flag is reset by a frame with exactly one active
        // camera, so going from two cameras to none and back to two does not warn again.
        if (active > 1 && !state->warned_cameras) {
            log::warn(kLogTarget, "More than one active 3D camera: the scene is not drawn");
            state->warned_cameras = true;
        }
        return;
    }
    state->warned_cameras = false;

    View3d view;
    view.camera = *eye;
    view.projection = *projection;
    const Culling* culling = world.get_resource<Culling>();
    renderer.draw_3d(view, instances, culling != nullptr ? *culling : Culling{});
}

// The order matters: the frame is ended, then read back for pending requests, and swapped last.
void present_frame(ResMut<RenderContext> context, Res<RenderFrame>,
                   EventReader<ScreenshotRequest> requests,
                   EventWriter<ScreenshotCaptured> captured, Commands commands) {
    RenderContext& ctx = context.bypass_change_detection();
    ctx.renderer().end_frame();
    const std::vector<const ScreenshotRequest*> pending = requests.read();
    // One readback serves all pending requests, and each result gets its own copy of the image.
    if (!pending.empty()) {
        // The back buffer holds the frame until the swap.
        const Screenshot image = ctx.renderer().read_pixels();
        for (const ScreenshotRequest* request : pending) {
            ScreenshotCaptured result{image, request->path, false};
            if (!request->path.empty()) {
                // A failed write is caught here so that the requester still gets its event, with
                // `saved` false, and later requests are still answered.
                try {
                    write_png(request->path, image);
                    result.saved = true;
                } catch (const std::exception& error) {
                    log::error(kLogTarget, "Could not save the screenshot to " +
                                               request->path.string() + ": " + error.what());
                }
            }
            captured.send(std::move(result));
        }
    }
    commands.remove_resource<RenderFrame>();
    ctx.window().swap();
}

}  // namespace

void RenderPlugin::build(App& app) {
    if (!app.is_plugin_added(VisibilityPlugin{}.name())) {
        app.add_plugins(VisibilityPlugin{});
    }
    init_in_memory_asset<Mesh>(app);
    init_in_memory_asset<StandardMaterial>(app);
    app.init_resource<ClearColor>();
    app.init_resource<Culling>();
    app.init_resource<RetainedInstances>();
    app.add_event<ScreenshotRequest>();
    app.add_event<ScreenshotCaptured>();
    // Chaining makes the clear come before drawing and the swap come last. No system here joins
    // Ui; the set fixes the place of those that do.
    app.configure_sets(
        Render,
        sets(RenderSet::Prepare, RenderSet::Opaque3d, RenderSet::Ui, RenderSet::Present).chain());
    app.add_systems(Render,
                    SystemConfigs(prepare_frame).named("prepare_frame").in_set(RenderSet::Prepare));
    app.add_systems(
        Render, SystemConfigs(draw_opaque_3d).named("draw_opaque_3d").in_set(RenderSet::Opaque3d));
    app.add_systems(Render,
                    SystemConfigs(present_frame).named("present_frame").in_set(RenderSet::Present));
}

Screenshot capture_frame(App& app) {
    World& world = app.world();
    auto* captured = world.get_resource<Events<ScreenshotCaptured>>();
    auto* requests = world.get_resource<Events<ScreenshotRequest>>();
    if (captured == nullptr || requests == nullptr) {
        throw std::logic_error("capturing a frame needs the render plugin");
    }
    // Taken before the update, so captures sent earlier are not mistaken for this one.
    const std::uint64_t cursor = captured->next_id();
    requests->send(ScreenshotRequest{});
    app.update();
    std::optional<Screenshot> image;
    // Other pending requests may add events in the same update. They carry the same pixels, so it
    // does not matter which one is kept.
    captured->for_each_from(cursor, [&](const ScreenshotCaptured& event) { image = event.image; });
    if (!image) {
        throw std::runtime_error(
            "no frame was drawn: the app has no window, or the window is minimised");
    }
    return *image;
}

}  // namespace engine
