// Drawing the interface in Render (RenderSet::Ui) while a frame is being drawn: the forest of
// the last layout in painter's order, visible nodes only, with images uploaded when their asset
// changed and the glyph atlas when it grew.
//
// The GL renderer lives in a resource that is first inserted here, inside the first drawn frame,
// so it comes after the window's context in the world and is destroyed before it (the world
// drops resources in reverse order of insertion). UiRenderer also leaves its GL objects alone
// when no context is current any more.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/image.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/render_set.hpp"
#include "engine/ui/detail/ui_systems.hpp"
#include "engine/ui/detail/ui_tree.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_fonts.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "engine/visibility/visibility.hpp"

namespace engine::detail {
namespace {

struct UploadedImage {
    AssetId<Image> asset;
    std::uint64_t version = 0;
};

struct UiRenderState {
    std::optional<UiRenderer> renderer;
    std::unordered_map<UiImageId, UploadedImage> images;
    UiDrawList list;
};

// The texture of an image node, uploaded first if the asset is new or changed; none until the
// image has loaded.
std::optional<UiImageId> image_texture(UiRenderState& state, const Assets<Image>* assets,
                                       const ImageNode& node) {
    if (assets == nullptr) {
        return std::nullopt;
    }
    const AssetId<Image> asset = node.image.id();
    const Image* image = assets->get(asset);
    if (image == nullptr || image->width == 0 || image->height == 0) {
        return std::nullopt;
    }
    const UiImageId id = ui_image_id(asset);
    const std::uint64_t version = assets->version(asset);
    auto it = state.images.find(id);
    if (it == state.images.end() || it->second.version != version) {
        state.renderer->set_image(id, int(image->width), int(image->height), image->rgba8,
                                  image->sampler);
        state.images[id] = {asset, version};
    }
    return id;
}

// Textures of images whose assets are gone.
void drop_unused_images(UiRenderState& state, const Assets<Image>* assets) {
    for (auto it = state.images.begin(); it != state.images.end();) {
        if (assets == nullptr || !assets->contains(it->second.asset)) {
            state.renderer->remove_image(it->first);
            it = state.images.erase(it);
        } else {
            ++it;
        }
    }
}

void build_draw_list(World& world, UiRenderState& state, const UiTree& tree) {
    UiDrawList& list = state.list;
    list.clear();
    const Assets<Image>* assets = world.get_resource<Assets<Image>>();
    Font& font = world.resource<UiFonts>().default_font();
    auto& computed = world.storage<ComputedNode>();
    auto& inherited = world.storage<InheritedVisibility>();
    auto& backgrounds = world.storage<BackgroundColor>();
    auto& borders = world.storage<BorderColor>();
    auto& radii = world.storage<BorderRadius>();
    auto& images = world.storage<ImageNode>();
    auto& texts = world.storage<Text>();
    auto& caches = world.storage<TextLayoutCache>();

    for (std::size_t i = 0; i < tree.entities.size(); ++i) {
        const Entity e = tree.entities[i];
        if (!world.is_alive(e)) {
            continue;
        }
        const ComputedNode* box = computed.get(e.index);
        const InheritedVisibility* shown = inherited.get(e.index);
        if (box == nullptr || (shown != nullptr && !shown->visible)) {
            continue;
        }
        UiRectDraw rect;
        rect.position = box->position;
        rect.size = box->size;
        rect.border = box->border;
        if (const BackgroundColor* bg = backgrounds.get(e.index)) {
            rect.background = bg->color;
        }
        if (const BorderColor* bc = borders.get(e.index)) {
            rect.border_color = bc->color;
        }
        if (const BorderRadius* r = radii.get(e.index)) {
            rect.radii = resolve_radii(*r, box->size);
        }
        list.add_rect(rect);

        if ((tree.kinds[i] & kUiImageNode) != 0) {
            if (const ImageNode* image = images.get(e.index)) {
                if (auto id = image_texture(state, assets, *image)) {
                    list.add_image(
                        {box->content_position(), box->content_size(), *id, image->color});
                }
            }
        }
        if ((tree.kinds[i] & kUiTextNode) != 0) {
            const Text* text = texts.get(e.index);
            TextLayoutCache* cache = caches.get(e.index);
            if (text != nullptr && cache != nullptr) {
                const TextLayout& layout = cache->layout.get(font, *text, box->content_size().x);
                list.add_text(box->content_position(), layout, text->color);
            }
        }
    }
    drop_unused_images(state, assets);
}

// Cameras carry no viewport or target of their own yet, so the camera marked
// `IsDefaultUiCamera` (or, with none marked, the window) means the whole window: the interface
// covers the frame's target, showing the window's logical size.
void ui_draw(World& world) {
    const RenderFrame* frame = world.get_resource<RenderFrame>();
    const UiTree* tree = world.get_resource<UiTree>();
    if (frame == nullptr || tree == nullptr || !tree->built || frame->target_size.x == 0 ||
        frame->target_size.y == 0) {
        return;
    }
    if (!world.contains_resource<UiRenderState>()) {
        world.insert_resource(UiRenderState{});
    }
    UiRenderState& state = world.resource<UiRenderState>();
    if (!state.renderer) {
        state.renderer.emplace();
    }
    build_draw_list(world, state, *tree);
    state.renderer->render(state.list, world.resource<UiFonts>().default_font().atlas(),
                           glm::ivec2(frame->target_size), tree->window_size);
}

}  // namespace

void add_ui_draw_system(App& app) {
    app.add_systems(Render, SystemConfigs(ui_draw)
                                .in_set(RenderSet::Ui)
                                .in_set(UiSystems::Draw)
                                .named("engine::ui::draw"));
}

}  // namespace engine::detail
