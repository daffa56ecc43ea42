// Interface layout in PostUpdate: the node forest is rebuilt when nodes come, go or move in the
// hierarchy; otherwise only the roots whose nodes, texts or image sizes changed are laid out
// again, and all of them when the window size changed. A frame with no change costs a scan of
// the change marks. Inherited visibility of nodes is resolved here too, over the same forest.
#include <algorithm>
#include <optional>

#include "engine/app/app.hpp"
#include "engine/assets/assets.hpp"
#include "engine/assets/image.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ui/detail/ui_systems.hpp"
#include "engine/ui/detail/ui_tree.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_fonts.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/visibility/visibility.hpp"
#include "engine/window/window_info.hpp"

namespace engine::detail {
namespace {

// The window a headless app lays out in.
constexpr glm::vec2 kDefaultWindowSize{1280.0f, 720.0f};

using NodeQuery =
    Query<Entity, Node, Opt<Parent>, Opt<Children>, Opt<Text>, Opt<ImageNode>, Has<Button>>;
using TextQuery = Query<Text, Mut<TextLayoutCache>>;

// The pixel size an image node lays out with: the image's once it has loaded, else none.
glm::vec2 image_size(const ImageNode& node, const Assets<Image>* images) {
    if (images == nullptr) {
        return glm::vec2(0.0f);
    }
    const Image* image = images->get(node.image);
    // An image with a zero side counts as not loaded, so the result is either two positive sides
    // or zero in both, never a mix.
    if (image == nullptr || image->width == 0 || image->height == 0) {
        return glm::vec2(0.0f);
    }
    return {float(image->width), float(image->height)};
}

// Testing x alone is enough because image_size gives both sides or neither: 64 by 32 becomes image
// content, while (0, 0) becomes empty content and the node is sized by its style alone.
ContentSize image_content(glm::vec2 size) {
    return size.x > 0.0f ? ContentSize::image(size) : ContentSize{};
}

// Rebuilds the whole forest from the hierarchy. build() collects the roots and visit() appends
// each subtree depth first, so a parent's index is lower than those of its descendants and a
// subtree fills one unbroken index range. The arrays filled per node run in parallel and must grow
// together.
struct Builder {
    UiTree& tree;
    NodeQuery& nodes;
    const Assets<Image>* images;

    // Gives an entity a number at the first build that sees it and keeps it over later rebuilds,
    // so the order of the roots stays stable. Value 0 marks a slot with no number yet.
    std::uint64_t sequence_of(Entity e) {
        if (tree.sequences.size() <= e.index) {
            tree.sequences.resize(std::size_t(e.index) + 1);
        }
        // Take this reference only after the resize above, which may move the storage.
        UiTree::Sequence& s = tree.sequences[e.index];
        // Entity indices are reused; a different generation means a new entity sits in this slot
        // and must not inherit the old one's place in the order.
        if (s.value == 0 || s.generation != e.generation) {
            s = {e.generation, tree.next_sequence++};
        }
        return s.value;
    }

    // Appends `e` and then its descendants. `root` is kNoLayoutNode for a root, which then records
    // its own index as its root.
    void visit(Entity e, std::uint32_t parent, std::uint32_t root) {
        auto item = nodes.get(e);
        // A child that is not a node is skipped with all below it; a node under such a child has
        // no node as parent, so build() starts a root there.
        if (!item) {
            return;
        }
        const auto& [entity, node, parent_link, children, text, image, button] = *item;
        if (tree.index_of.size() <= e.index) {
            tree.index_of.resize(std::size_t(e.index) + 1, kNoLayoutNode);
        }
        if (tree.find(e) != kNoLayoutNode) {
            return;  // already placed: a broken hierarchy must not loop
        }
        const auto index = std::uint32_t(tree.entities.size());
        ContentSize content;
        std::uint8_t kind = kUiPlainNode;
        glm::vec2 size(0.0f);
        if (text != nullptr) {
            // The text id is the node's own index, which the measure callback in ui_layout uses to
            // find the entity again.
            content = ContentSize::text(index);
            kind |= kUiTextNode;
        } else if (image != nullptr) {
            size = image_size(*image, images);
            content = image_content(size);
            kind |= kUiImageNode;
        }
        if (button) {
            kind |= kUiButtonNode;
            tree.buttons.push_back(e);
        }
        tree.layout.add(node, parent, content);
        tree.entities.push_back(e);
        tree.kinds.push_back(kind);
        tree.root_of.push_back(root == kNoLayoutNode ? index : root);
        tree.subtree_end.push_back(index + 1);
        tree.image_sizes.push_back(size);
        // Must be set before the children are visited, since the check for an already placed
        // entity relies on it to stop a cycle.
        tree.index_of[e.index] = index;
        if (children != nullptr) {
            const std::uint32_t own_root = tree.root_of[index];
            for (const Entity child : children->entities) {
                visit(child, index, own_root);
            }
        }
        // One past the last descendant. For a root with children A and C, where A has a child B,
        // the indices are root 0, A 1, B 2, C 3; the ends become 4 for the root, 3 for A and B,
        // and 4 for C.
        tree.subtree_end[index] = std::uint32_t(tree.entities.size());
    }

    void build() {
        // Uses the old entity list to reset the lookup, so it has to run before that list is
        // cleared; otherwise nodes that left would keep stale indices.
        for (const Entity e : tree.entities) {
            tree.index_of[e.index] = kNoLayoutNode;
        }
        tree.layout.clear();
        tree.entities.clear();
        tree.kinds.clear();
        tree.root_of.clear();
        tree.subtree_end.clear();
        tree.image_sizes.clear();
        tree.buttons.clear();

        // Roots: nodes whose parent is not a node. Spawn order decides which root is drawn
        // over which, so a later screen covers an earlier one.
        std::vector<std::pair<std::uint64_t, Entity>> roots;
        for (auto [e, node, parent, children, text, image, button] : nodes) {
            // Numbered for each node, not just roots, so a node that later loses its parent sorts
            // by when it was first seen.
            const std::uint64_t sequence = sequence_of(e);
            if (parent == nullptr || !nodes.contains(parent->entity)) {
                roots.emplace_back(sequence, e);
            }
        }
        std::sort(roots.begin(), roots.end());
        for (const auto& [sequence, root] : roots) {
            visit(root, kNoLayoutNode, kNoLayoutNode);
        }
        tree.layout.link();
        // layout_root needs an entry for each node in place. Values left from the old forest may
        // remain here, but every root is marked below and so gets laid out again.
        tree.computed.resize(tree.entities.size());
        tree.dirty_roots.assign(tree.entities.size(), 1);
        tree.built = true;
    }
};

// Marks the root above a node, as layout is redone by whole trees. With roots at 0 and 4, a change
// at node 2 sets entry 0, and root 4 is not laid out again.
void mark_dirty(UiTree& tree, std::uint32_t index) {
    tree.dirty_roots[tree.root_of[index]] = 1;
}

// Inherited visibility over the forest, parents first; roots inherit from a non-interface
// parent's result when it has one. Written only where it differs.
void resolve_visibility(UiTree& tree,
                        Query<Visibility, Opt<Parent>, Mut<InheritedVisibility>>& visibility,
                        Query<InheritedVisibility>& parents) {
    // Starts as visible, so a node skipped below for lack of visibility components does not hide
    // its children.
    tree.visible_scratch.assign(tree.entities.size(), 1);
    for (std::uint32_t i = 0; i < tree.entities.size(); ++i) {
        auto item = visibility.get(tree.entities[i]);
        if (!item) {
            continue;
        }
        auto [own, parent_link, inherited] = *item;
        InheritedVisibility from_parent = InheritedVisibility::shown();
        // The parent's entry is already final here, because parents come before their children in
        // the forest.
        if (const std::uint32_t p = tree.layout.nodes[i].parent; p != kNoLayoutNode) {
            from_parent = {tree.visible_scratch[p] != 0};
        } else if (parent_link != nullptr) {
            if (const InheritedVisibility* outer = parents.get(parent_link->entity)) {
                from_parent = *outer;
            }
        }
        const InheritedVisibility result = inherit_visibility(own, from_parent);
        tree.visible_scratch[i] = result.visible ? 1 : 0;
        if (*inherited != result) {
            inherited.set(result);
        }
    }
}

void ui_layout(ResMut<UiTree> tree_res, ResMut<UiFonts> fonts, OptRes<WindowInfo> window,
               OptRes<Assets<Image>> images, NodeQuery nodes,
               Query<Entity, Node, Changed<Node>> changed_nodes,
               Query<Entity, With<Node>, Changed<Text>> changed_texts,
               Query<Entity, ImageNode> image_nodes,
               Query<Entity, With<Node>, Added<Button>> added_buttons,
               Query<Entity, With<Node>, Changed<Parent>> moved,
               Query<Entity, With<Node>, Changed<Children>> reordered,
               Query<Entity, With<Node>, Changed<Visibility>> visibility_changed,
               Query<Entity, With<Node>> all_nodes, Query<Entity, With<Text>> all_texts,
               Query<Entity, With<Button>> all_buttons,
               Query<Entity, With<Node>, With<Parent>> parented_nodes,
               Query<Visibility, Opt<Parent>, Mut<InheritedVisibility>> visibility,
               Query<InheritedVisibility> parent_visibility, Query<Mut<ComputedNode>> computed,
               TextQuery texts) {
    UiTree& tree = tree_res.bypass_change_detection();
    const Assets<Image>* image_store = images ? &*images : nullptr;
    const glm::vec2 window_size = window ? window->logical_size : kDefaultWindowSize;

    // Removing a component leaves no entity for the change queries to report, so the totals reveal
    // it. One text removed and another added in the same frame keeps the totals equal; the scans
    // below catch that through an entity that is not in the tree or whose kind does not match.
    const UiComponentCounts counts{all_nodes.count(), all_texts.count(), image_nodes.count(),
                                   all_buttons.count(), parented_nodes.count()};
    bool rebuild =
        !tree.built || counts != tree.counts || !moved.is_empty() || !reordered.is_empty();
    // Each scan runs only while no rebuild is due, as build() reads everything afresh and marks
    // all roots. Edits a scan made before it gave up are simply discarded.
    if (!rebuild) {
        for (const Entity e : added_buttons) {
            const std::uint32_t i = tree.find(e);
            if (i == kNoLayoutNode || (tree.kinds[i] & kUiButtonNode) == 0) {
                rebuild = true;
                break;
            }
        }
    }
    if (!rebuild) {
        for (auto [e, node] : changed_nodes) {
            const std::uint32_t i = tree.find(e);
            if (i == kNoLayoutNode) {
                rebuild = true;
                break;
            }
            // A change mark does not prove a new value; an equal style causes no layout.
            if (tree.layout.nodes[i].style != node) {
                tree.layout.nodes[i].style = node;
                mark_dirty(tree, i);
            }
        }
    }
    if (!rebuild) {
        for (const Entity e : changed_texts) {
            const std::uint32_t i = tree.find(e);
            if (i == kNoLayoutNode || (tree.kinds[i] & kUiTextNode) == 0) {
                rebuild = true;
                break;
            }
            // The tree holds no copy of the text to compare with, so any change counts, even one
            // of colour alone.
            mark_dirty(tree, i);
        }
    }
    if (!rebuild) {
        // Images have no change mark for "loaded": their sizes are compared instead.
        for (auto [e, image] : image_nodes) {
            const std::uint32_t i = tree.find(e);
            if (i == kNoLayoutNode || (tree.kinds[i] & kUiImageNode) == 0) {
                rebuild = true;
                break;
            }
            const glm::vec2 size = image_size(image, image_store);
            if (size != tree.image_sizes[i]) {
                tree.image_sizes[i] = size;
                tree.layout.nodes[i].content = image_content(size);
                mark_dirty(tree, i);
            }
        }
    }

    bool visibility_dirty = !visibility_changed.is_empty();
    if (rebuild) {
        Builder{tree, nodes, image_store}.build();
        tree.counts = counts;
        // A rebuild may give nodes other parents, so inherited visibility has to be resolved again
        // too.
        visibility_dirty = true;
    }
    if (window_size != tree.window_size) {
        // Stored before the roots are laid out below; ui_draw hands this same size to the
        // renderer, so boxes and drawing agree.
        tree.window_size = window_size;
        std::fill(tree.dirty_roots.begin(), tree.dirty_roots.end(), 1);
    }

    Font& font = fonts.bypass_change_detection().default_font();
    const TextMeasure measure = [&](std::uint32_t id, float max_width) {
        if (auto item = texts.get(tree.entities[id])) {
            auto [text, cache] = *item;
            // The solver may ask for several widths, so the answer comes from the text's own
            // cache, and filling that cache leaves no change mark.
            return cache.bypass_change_detection().layout.measure(font, text, max_width);
        }
        return glm::vec2(0.0f);
    };
    for (const std::uint32_t root : tree.layout.roots) {
        if (tree.dirty_roots[root] == 0) {
            continue;
        }
        tree.dirty_roots[root] = 0;
        tree.solver.layout_root(tree.layout, root, tree.window_size, measure, tree.computed);
        // Copies the results of this root's index range to the entities, writing just the boxes
        // that differ, so a change mark on ComputedNode means the box really moved, resized or got
        // other edges.
        for (std::uint32_t i = root; i < tree.subtree_end[root]; ++i) {
            if (auto box = computed.get(tree.entities[i]); box && **box != tree.computed[i]) {
                box->set(tree.computed[i]);
            }
        }
    }

    // Goes over the whole forest even for one changed node, and does not depend on which roots
    // were laid out: hidden nodes keep their place in the layout.
    if (visibility_dirty) {
        resolve_visibility(tree, visibility, parent_visibility);
    }
}

}  // namespace

void add_ui_layout_system(App& app) {
    app.add_systems(PostUpdate,
                    SystemConfigs(ui_layout).in_set(UiSystems::Layout).named("engine::ui::layout"));
}

}  // namespace engine::detail
