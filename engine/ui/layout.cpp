// Flexbox subset in two linear passes: natural (content-based) border-box sizes bottom-up with
// percentages of definite parents, then final sizes and positions top-down.
#include "engine/ui/layout.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/common.hpp>

namespace engine {
namespace detail {
namespace {

// Stands for a size that is not known yet; resolve() then treats percentages of it as automatic,
// and a text measured against it gets no width limit.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A length against a basis; percentages of an indefinite basis count as automatic. Forced
// inline: as a call, returning the optional through memory stalls and costs 4x the pass.
[[gnu::always_inline]] inline std::optional<float> resolve(Val v, float basis) {
    // Pixels ignore the basis, so they resolve even when the parent's size is unknown. 50 percent
    // of 200 gives 100; 50 percent of an infinite basis gives nothing, and the caller falls back
    // to content size or zero.
    switch (v.kind) {
        case Val::Kind::Px:
            return v.value;
        case Val::Kind::Percent:
            if (std::isfinite(basis)) {
                return v.value * 0.01f * basis;
            }
            return std::nullopt;
        case Val::Kind::Auto:
            return std::nullopt;
    }
    return std::nullopt;
}

// For gaps and edges, where automatic means none. An automatic margin is therefore 0 and does not
// absorb free space.
float resolve_or_zero(Val v, float basis) {
    return resolve(v, basis).value_or(0.0f);
}

// Margins, padding and border: percentages refer to the containing block's width.
[[gnu::always_inline]] inline Edges resolve_edges(const UiRect& rect, float basis_width) {
    // The top and bottom edges use the width too: 10 percent on a 200 wide block gives 20 on each
    // side, whatever its height.
    return {resolve_or_zero(rect.left, basis_width), resolve_or_zero(rect.right, basis_width),
            resolve_or_zero(rect.top, basis_width), resolve_or_zero(rect.bottom, basis_width)};
}

glm::vec2 edge_sum(const Edges& e) {
    return {e.left + e.right, e.top + e.bottom};
}

// Max first, then min: a minimum larger than the maximum wins, as in CSS.
float clamp_axis(float value, Val min, Val max, float basis) {
    // A limit that is automatic, or a percentage of an unknown basis, is skipped. With value 50,
    // max 60 and min 80 the result goes from 50 to 80.
    if (auto hi = resolve(max, basis)) {
        value = std::min(value, *hi);
    }
    if (auto lo = resolve(min, basis)) {
        value = std::max(value, *lo);
    }
    // Also without limits the result is never negative; layout_flow relies on this when shrinking
    // or subtracting margins goes below zero.
    return std::max(value, 0.0f);
}

// Unlike edges, limits take percentages per axis: heights refer to the basis height.
glm::vec2 clamp_size(glm::vec2 size, const Node& s, glm::vec2 basis) {
    return {clamp_axis(size.x, s.min_width, s.max_width, basis.x),
            clamp_axis(size.y, s.min_height, s.max_height, basis.y)};
}

// Nodes that fail this take no space in their parent and do not move their siblings; both passes
// must use the same test, or measured and placed content would disagree.
bool in_flow(const Node& s) {
    return s.display != Display::None && s.position_type == PositionType::Relative;
}

// A definite width or height: set explicitly, or for an absolute node pinned on both sides.
std::optional<float> definite_axis(Val size, Val start, Val end, float margins, bool absolute,
                                   float basis) {
    // An explicit size beats pinning, so a node with width, left and right all set keeps its
    // width.
    if (auto v = resolve(size, basis)) {
        return v;
    }
    if (absolute) {
        auto a = resolve(start, basis);
        auto b = resolve(end, basis);
        if (a && b) {
            // With a basis of 400, left 10, right 30 and margins of 20 in total, the border box is
            // 340 wide. Pins and margins that exceed the basis give 0.
            return std::max(basis - *a - *b - margins, 0.0f);
        }
    }
    return std::nullopt;
}

// One run over the subtree of a root. measure_natural() must fill `natural` first; place() and
// layout_flow() then call each other down the tree, reading `natural` and writing `out`. The
// members are references, so the caller's objects have to outlive the pass.
struct Pass {
    const LayoutTree& tree;
    const TextMeasure& measure;
    std::vector<glm::vec2>& natural;
    std::vector<ComputedNode>& out;

    // Border-box size from the node's own settings and its content; `basis` is the parent's
    // content size, infinite where it is not known yet.
    glm::vec2 measure_natural(std::uint32_t index, glm::vec2 basis) {
        const LayoutNode& node = tree.nodes[index];
        const Node& s = node.style;
        const bool absolute = s.position_type == PositionType::Absolute;
        const Edges margin = resolve_edges(s.margin, basis.x);
        // Sizes here are border boxes, so padding and border are taken off to get the content area
        // and added back to content-based sizes.
        const glm::vec2 pb = edge_sum(resolve_edges(s.padding, basis.x)) +
                             edge_sum(resolve_edges(s.border, basis.x));
        std::optional<float> width =
            definite_axis(s.width, s.left, s.right, margin.left + margin.right, absolute, basis.x);
        std::optional<float> height =
            definite_axis(s.height, s.top, s.bottom, margin.top + margin.bottom, absolute, basis.y);
        // Clamped before the children are measured, so that their percentages and the text
        // wrapping see the limited width.
        if (width) {
            *width = clamp_axis(*width, s.min_width, s.max_width, basis.x);
        }
        if (height) {
            *height = clamp_axis(*height, s.min_height, s.max_height, basis.y);
        }
        // A width of 200 with 20 of padding and border leaves 180 for the children. An automatic
        // axis stays infinite, because it depends on the children that are about to be measured.
        const glm::vec2 inner_basis(width ? std::max(*width - pb.x, 0.0f) : kInfinity,
                                    height ? std::max(*height - pb.y, 0.0f) : kInfinity);

        glm::vec2 content(0.0f);
        switch (node.content.kind) {
            case ContentSize::Kind::Text: {
                float max_width = inner_basis.x;
                // An automatic width still wraps at the space the parent offers: 300 less margins
                // of 20 and padding of 30 gives lines of at most 250. If the parent's width is
                // unknown too, the limit stays infinite.
                if (!width && std::isfinite(basis.x)) {
                    max_width = std::max(basis.x - margin.left - margin.right - pb.x, 0.0f);
                }
                // max_width limits the border box, so padding and border come off before it limits
                // the text. A definite width was already clamped above.
                if (auto hi = resolve(s.max_width, basis.x); hi && !width) {
                    max_width = std::min(max_width, std::max(*hi - pb.x, 0.0f));
                }
                content = measure(node.content.text_id, max_width);
                break;
            }
            case ContentSize::Kind::Image: {
                const glm::vec2 image = node.content.image_size;
                content = image;
                // Scales the free side by the aspect ratio: a 200x50 image with an inner width of
                // 100 becomes 25 high. The checks for a positive side avoid dividing by zero for
                // an empty image. With both sides given, the size computed below ignores the
                // content.
                if (width && !height && image.x > 0.0f) {
                    content = {inner_basis.x, inner_basis.x * image.y / image.x};
                } else if (height && !width && image.y > 0.0f) {
                    content = {inner_basis.y * image.x / image.y, inner_basis.y};
                }
                break;
            }
            case ContentSize::Kind::None:
                break;
        }

        const bool row = s.flex_direction == FlexDirection::Row;
        // A percentage gap counts as 0 here while the inner size is unknown; layout_flow()
        // resolves it again against the final content size.
        const float main_gap =
            resolve_or_zero(row ? s.column_gap : s.row_gap, row ? inner_basis.x : inner_basis.y);
        glm::vec2 children_size(0.0f);
        std::uint32_t flow_count = 0;
        for (std::uint32_t child : tree.children_of(index)) {
            const Node& cs = tree.nodes[child].style;
            if (cs.display == Display::None) {
                continue;
            }
            // Absolute children are measured as well, since place_absolute() starts from their
            // natural size, but they are left out of the sums below.
            const glm::vec2 size = measure_natural(child, inner_basis);
            if (!in_flow(cs)) {
                continue;
            }
            const glm::vec2 outer = size + edge_sum(resolve_edges(cs.margin, inner_basis.x));
            // Sum along the main axis, maximum across it: in a row, 50x20 and 30x40 with a gap of
            // 10 need 90x40.
            if (row) {
                children_size.x += outer.x;
                children_size.y = std::max(children_size.y, outer.y);
            } else {
                children_size.y += outer.y;
                children_size.x = std::max(children_size.x, outer.x);
            }
            ++flow_count;
        }
        // Gaps lie only between items. The check also keeps the unsigned subtraction from wrapping
        // when there are none.
        if (flow_count > 1) {
            (row ? children_size.x : children_size.y) += main_gap * float(flow_count - 1);
        }
        // A node with both its own content and children takes the larger of the two on each axis;
        // they are not added.
        content = glm::max(content, children_size);

        glm::vec2 size(width ? *width : content.x + pb.x, height ? *height : content.y + pb.y);
        // Needed for the content-based axes; a definite axis was clamped above and comes through
        // unchanged.
        size = clamp_size(size, s, basis);
        natural[index] = size;
        return size;
    }

    // Writes the whole subtree, because layout_root() can be given an `out` that still holds boxes
    // from an earlier layout.
    void hide(std::uint32_t index, glm::vec2 position) {
        out[index] = ComputedNode{position, glm::vec2(0.0f), {}, {}};
        for (std::uint32_t child : tree.children_of(index)) {
            hide(child, position);
        }
    }

    // Size and position of an out-of-flow node inside a containing block (a padding box).
    void place_absolute(std::uint32_t index, glm::vec2 block_pos, glm::vec2 block_size,
                        glm::vec2 static_pos) {
        const Node& s = tree.nodes[index].style;
        const Edges m = resolve_edges(s.margin, block_size.x);
        // The natural size was measured against the parent's content box, but the containing block
        // is its padding box, so explicit or pinned axes are resolved again here. The others keep
        // their natural size.
        glm::vec2 size = natural[index];
        if (auto w =
                definite_axis(s.width, s.left, s.right, m.left + m.right, true, block_size.x)) {
            size.x = *w;
        }
        if (auto h =
                definite_axis(s.height, s.top, s.bottom, m.top + m.bottom, true, block_size.y)) {
            size.y = *h;
        }
        size = clamp_size(size, s, block_size);
        // Used on an axis without offsets: the node sits at the static position, moved by its
        // margin.
        glm::vec2 pos = static_pos + glm::vec2(m.left, m.top);
        // Left beats right when both resolve. Anchored right, a 100 wide node with right 10 and
        // margin 5 in a block 400 wide starts at 285. This needs the final size, hence the clamp
        // above.
        if (auto l = resolve(s.left, block_size.x)) {
            pos.x = block_pos.x + *l + m.left;
        } else if (auto r = resolve(s.right, block_size.x)) {
            pos.x = block_pos.x + block_size.x - *r - m.right - size.x;
        }
        if (auto t = resolve(s.top, block_size.y)) {
            pos.y = block_pos.y + *t + m.top;
        } else if (auto b = resolve(s.bottom, block_size.y)) {
            pos.y = block_pos.y + block_size.y - *b - m.bottom - size.y;
        }
        place(index, pos, size, block_size.x);
    }

    // Final box of a node, then its children; `basis_width` resolves the node's own edges.
    void place(std::uint32_t index, glm::vec2 pos, glm::vec2 size, float basis_width) {
        const Node& s = tree.nodes[index].style;
        ComputedNode& computed = out[index];
        computed.position = pos;
        computed.size = size;
        computed.border = resolve_edges(s.border, basis_width);
        computed.padding = resolve_edges(s.padding, basis_width);
        const glm::vec2 content_pos = computed.content_position();
        // Padding and border can exceed the box; children then get an empty area, not a negative
        // one.
        const glm::vec2 content_size = glm::max(computed.content_size(), glm::vec2(0.0f));
        // Absolute children are placed against this padding box, which includes the padding,
        // whereas flow children stay in the content box. The block is always the direct parent,
        // whatever its own position type.
        const glm::vec2 padding_pos = pos + glm::vec2(computed.border.left, computed.border.top);
        const glm::vec2 padding_size = glm::max(size - edge_sum(computed.border), glm::vec2(0.0f));

        // Places the in-flow children only; the loop below takes the hidden and absolute ones, so
        // each child's box is set by exactly one of the two.
        layout_flow(index, content_pos, content_size);
        for (std::uint32_t child : tree.children_of(index)) {
            const Node& cs = tree.nodes[child].style;
            if (cs.display == Display::None) {
                hide(child, content_pos);
            } else if (cs.position_type == PositionType::Absolute) {
                place_absolute(child, padding_pos, padding_size, content_pos);
            }
        }
    }

    // `main` starts as the size before flexing and ends as the final border-box size on the main
    // axis; margins are kept apart from it.
    struct Item {
        std::uint32_t index;
        Edges margin;
        float main;
    };

    void layout_flow(std::uint32_t index, glm::vec2 content_pos, glm::vec2 content_size) {
        const Node& s = tree.nodes[index].style;
        const bool row = s.flex_direction == FlexDirection::Row;
        // Indexes into glm vectors, 0 for x and 1 for y, so that one code path serves rows and
        // columns.
        const int m = row ? 0 : 1;  // main axis component
        const int c = 1 - m;        // cross axis component
        const float main_gap = resolve_or_zero(row ? s.column_gap : s.row_gap, content_size[m]);

        // Items of this container live at [base, end) of the shared scratch list; nested
        // containers push theirs above and pop them before returning.
        const std::size_t base = items_.size();
        float used = 0.0f;
        float grow_total = 0.0f;
        float shrink_total = 0.0f;
        for (std::uint32_t child : tree.children_of(index)) {
            const Node& cs = tree.nodes[child].style;
            if (!in_flow(cs)) {
                continue;
            }
            const Edges margin = resolve_edges(cs.margin, content_size.x);
            const Val main_val = row ? cs.width : cs.height;
            // A percentage that counted as automatic during measuring can resolve now that the
            // container's size is known; otherwise the natural size is used.
            const float main = resolve(main_val, content_size[m]).value_or(natural[child][m]);
            used += main + main_extent(margin, row);
            grow_total += cs.flex_grow;
            // Weighted by size, so that larger items give up more.
            shrink_total += cs.flex_shrink * main;
            items_.push_back({child, margin, main});
        }
        const std::size_t end = items_.size();
        // Without this, the gap count would be -1 and the justification below could divide by
        // zero.
        if (end == base) {
            return;
        }
        const float n = float(end - base);
        used += main_gap * (n - 1.0f);
        float free = content_size[m] - used;

        // Grow or shrink along the main axis, then clamp each item to its own limits.
        used = main_gap * (n - 1.0f);
        for (std::size_t k = base; k < end; ++k) {
            Item& item = items_[k];
            const Node& cs = tree.nodes[item.index].style;
            // `free` and the totals stay fixed during the loop, so the item order does not matter.
            // With 100 free and grow factors 1 and 3, the items gain 25 and 75. Factors are purely
            // relative: a single item with 0.5 takes everything.
            if (free > 0.0f && grow_total > 0.0f) {
                item.main += free * cs.flex_grow / grow_total;
            } else if (free < 0.0f && shrink_total > 0.0f) {
                // With 60 too much and items of 100 and 200, both with shrink factor 1, the total
                // is 300 and they lose 20 and 40.
                item.main += free * cs.flex_shrink * item.main / shrink_total;
            }
            item.main = row ? clamp_axis(item.main, cs.min_width, cs.max_width, content_size.x)
                            : clamp_axis(item.main, cs.min_height, cs.max_height, content_size.y);
            used += item.main + main_extent(item.margin, row);
        }
        // Space that a clamped item refused or took in excess is not shared out again among the
        // others; it shows up here and goes to the justification. The value is negative when the
        // items overflow.
        free = content_size[m] - used;

        float offset = 0.0f;
        float between = main_gap;
        switch (s.justify_content) {
            case JustifyContent::Default:
            case JustifyContent::Start:
            case JustifyContent::FlexStart:
                break;
            case JustifyContent::End:
            case JustifyContent::FlexEnd:
                // On overflow the offset is negative, so the items stick out at the start and
                // still end at the far edge.
                offset = free;
                break;
            case JustifyContent::Center:
                offset = free * 0.5f;
                break;
            case JustifyContent::SpaceBetween:
                // A single item, or no space left, falls back to the start and avoids dividing by
                // zero.
                if (free > 0.0f && n > 1.0f) {
                    between += free / (n - 1.0f);
                }
                break;
            case JustifyContent::SpaceAround:
                // Each item gets half a share on either side: 60 free and three items give 10
                // before the first and 20 more between neighbours. An overflowing line is centred
                // instead.
                if (free > 0.0f) {
                    between += free / n;
                    offset = free / n * 0.5f;
                } else {
                    offset = free * 0.5f;
                }
                break;
            case JustifyContent::SpaceEvenly:
                // Equal space everywhere, edges included: 60 free and three items make four slots
                // of 15.
                if (free > 0.0f) {
                    between += free / (n + 1.0f);
                    offset = free / (n + 1.0f);
                } else {
                    offset = free * 0.5f;
                }
                break;
        }

        float cursor = offset;
        for (std::size_t k = base; k < end; ++k) {
            // A copy: placing the child may grow the scratch list.
            const Item item = items_[k];
            const Node& cs = tree.nodes[item.index].style;
            const Edges& mg = item.margin;
            const float cross_margin_start = row ? mg.top : mg.left;
            const float cross_margins = row ? mg.top + mg.bottom : mg.left + mg.right;
            const Val cross_val = row ? cs.height : cs.width;
            const std::optional<float> cross_definite = resolve(cross_val, content_size[c]);
            // Only an item without a usable cross size stretches; an explicit one wins over the
            // container's alignment.
            const bool stretch =
                (s.align_items == AlignItems::Default || s.align_items == AlignItems::Stretch) &&
                !cross_definite;
            // A stretched item fills the container less its own margins: 100 with margins of 5 and
            // 5 gives 90. The clamp below can still hold it smaller, and it then sits at the
            // start.
            float cross = cross_definite.value_or(stretch ? content_size[c] - cross_margins
                                                          : natural[item.index][c]);
            cross = row ? clamp_axis(cross, cs.min_height, cs.max_height, content_size.y)
                        : clamp_axis(cross, cs.min_width, cs.max_width, content_size.x);

            float cross_offset = 0.0f;
            switch (s.align_items) {
                case AlignItems::End:
                case AlignItems::FlexEnd:
                    cross_offset = content_size[c] - cross - cross_margins;
                    break;
                case AlignItems::Center:
                    cross_offset = (content_size[c] - cross - cross_margins) * 0.5f;
                    break;
                default:
                    break;
            }

            const float main_margin_start = row ? mg.left : mg.top;
            glm::vec2 child_pos(0.0f);
            glm::vec2 child_size(0.0f);
            child_pos[m] = content_pos[m] + cursor + main_margin_start;
            child_pos[c] = content_pos[c] + cross_offset + cross_margin_start;
            child_size[m] = item.main;
            child_size[c] = cross;
            child_pos += relative_offset(cs, content_size);
            // Advances by size, margins and gap but not by the relative offset, so a shifted item
            // leaves its siblings in place.
            cursor += item.main + main_extent(mg, row) + between;
            place(item.index, child_pos, child_size, content_size.x);
        }
        // Drops this container's items so that the parent's loop finds the list as it was; the
        // capacity stays for the next container.
        items_.resize(base);
    }

    static float main_extent(const Edges& margin, bool row) {
        return row ? margin.left + margin.right : margin.top + margin.bottom;
    }

    // A relative node moves by its offsets without moving its siblings; left beats right and
    // top beats bottom when both are given.
    static glm::vec2 relative_offset(const Node& s, glm::vec2 basis) {
        glm::vec2 d(0.0f);
        if (auto l = resolve(s.left, basis.x)) {
            d.x = *l;
        } else if (auto r = resolve(s.right, basis.x)) {
            d.x = -*r;
        }
        if (auto t = resolve(s.top, basis.y)) {
            d.y = *t;
        } else if (auto b = resolve(s.bottom, basis.y)) {
            d.y = -*b;
        }
        return d;
    }

    void layout_root(std::uint32_t root, glm::vec2 window) {
        const Node& s = tree.nodes[root].style;
        if (s.display == Display::None) {
            hide(root, glm::vec2(0.0f));
            return;
        }
        // Has to come before either branch, since both read natural[root] and the sizes below it.
        measure_natural(root, window);
        if (s.position_type == PositionType::Absolute) {
            place_absolute(root, glm::vec2(0.0f), window, glm::vec2(0.0f));
            return;
        }
        const Edges m = resolve_edges(s.margin, window.x);
        glm::vec2 size = natural[root];
        // A root without an explicit size keeps its content size; it is not stretched to the
        // window.
        size.x = resolve(s.width, window.x).value_or(size.x);
        size.y = resolve(s.height, window.y).value_or(size.y);
        size = clamp_size(size, s, window);
        place(root, glm::vec2(m.left, m.top) + relative_offset(s, window), size, window.x);
    }

    std::vector<Item>& items_;
};

}  // namespace
}  // namespace detail

// The parent index is stored as given and used by link() to index `nodes`, so it must name a node
// of this tree by then. Child ranges stay empty until link() runs.
std::uint32_t LayoutTree::add(const Node& style, std::uint32_t parent, ContentSize content) {
    const auto index = std::uint32_t(nodes.size());
    nodes.push_back({style, content, parent, 0, 0});
    if (parent == kNoLayoutNode) {
        roots.push_back(index);
    }
    return index;
}

void LayoutTree::link() {
    // Counting from zero makes it valid to call this again after more nodes were added.
    for (LayoutNode& node : nodes) {
        node.child_count = 0;
    }
    for (const LayoutNode& node : nodes) {
        if (node.parent != kNoLayoutNode) {
            ++nodes[node.parent].child_count;
        }
    }
    std::uint32_t next = 0;
    // Turns counts into start offsets: counts 2, 0, 1 give starts 0, 2, 2. The count is cleared
    // because the fill loop uses it as its write position.
    for (LayoutNode& node : nodes) {
        node.first_child = next;
        next += node.child_count;
        node.child_count = 0;
    }
    children.assign(next, 0);
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        if (const std::uint32_t p = nodes[i].parent; p != kNoLayoutNode) {
            LayoutNode& parent = nodes[p];
            // Ascending node order keeps siblings in the order they were added, and each count is
            // back at its full value when the loop ends.
            children[parent.first_child + parent.child_count++] = i;
        }
    }
}

void LayoutSolver::layout(const LayoutTree& tree, glm::vec2 window_size, const TextMeasure& measure,
                          std::vector<ComputedNode>& out) {
    // Resets every entry, so nothing from an earlier layout remains.
    out.assign(tree.nodes.size(), ComputedNode{});
    for (std::uint32_t root : tree.roots) {
        layout_root(tree, root, window_size, measure, out);
    }
}

void LayoutSolver::layout_root(const LayoutTree& tree, std::uint32_t root, glm::vec2 window_size,
                               const TextMeasure& measure, std::vector<ComputedNode>& out) {
    // Only ever grows and is not cleared: old values do no harm, because the measuring pass writes
    // each entry before placement reads it.
    if (natural_.size() < tree.nodes.size()) {
        natural_.resize(tree.nodes.size());
    }
    std::vector<detail::Pass::Item> items;
    // Aggregate initialisation follows the member order of Pass, where the scratch list is
    // declared last.
    detail::Pass pass{tree, measure, natural_, out, items};
    pass.layout_root(root, window_size);
}

}  // namespace engine
