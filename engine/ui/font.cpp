// FreeType-backed font: glyph metrics and bitmaps cached per (size, character), text shaped
// into advances, broken into lines and turned into atlas quads.
#include "engine/ui/font.hpp"

#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/ui/detail/glyph_atlas.hpp"
#include "engine/ui/detail/line_break.hpp"

namespace engine {
namespace detail {

// Turns UTF-8 text into block sizes and atlas quads: characters are decoded, looked up as cached
// glyphs, given kerned advances, split into lines, then measured or placed. `measure` and `layout`
// both go through `Impl::shape`, so they agree on the lines. Its results sit in shared scratch
// vectors that the next call overwrites. The face holds one current size, so size-dependent
// FreeType calls must follow `set_size`. `CachedTextLayout` stands in front and skips all of this
// while text and width stay the same.
extern const unsigned char default_font_data[];
extern const std::size_t default_font_data_size;

namespace {

[[noreturn]] void throw_ft(const char* what, const std::string& name, FT_Error error) {
    // Null when FreeType was built without error strings; the message then falls back to the
    // number.
    const char* message = FT_Error_String(error);
    throw std::runtime_error(std::string(what) + " (" + name + "): " +
                             (message ? message : "FreeType error " + std::to_string(error)));
}

struct FtLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FtFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtLibrary = std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter>;
using FtFace = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;

// Decodes one UTF-8 sequence at `i`, advancing it; malformed input yields U+FFFD.
char32_t next_codepoint(const std::string& s, std::size_t& i) {
    // Plain `char` may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return U'\uFFFD';
    }
    // The last continuation byte sits at `i + extra` and must exist. A sequence cut off by the end
    // of the string consumes what is left and yields one U+FFFD.
    if (i + std::size_t(extra) >= s.size()) {
        i = s.size();
        return U'\uFFFD';
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + std::size_t(k));
        // Stops at the offending byte without consuming it, so a valid character or newline after
        // a broken sequence is still decoded.
        if ((c & 0xC0) != 0x80) {
            i += std::size_t(k);
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC, the
        // euro sign.
        cp = (cp << 6) | (c & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

// Sizes are keyed in 1/64 pixel, FreeType's own unit.
std::uint32_t size_key(float font_size) {
    // The floor of 1/64 keeps the key at 1 or more, because 0 is the "no size set yet" value of
    // `current_size`. A size of 16.5 becomes 1056.
    return std::uint32_t(std::lround(std::max(font_size, 1.0f / 64.0f) * 64.0f));
}

}  // namespace

// Cached even without a bitmap, as for a space, since kerning needs the index and the pen needs
// the advance. `drawable` is set just when the pixels are in the atlas.
struct CachedGlyph {
    FT_UInt index = 0;
    float advance = 0.0f;
    glm::vec2 bearing{0.0f};  // left and top of the bitmap from the pen on the baseline
    glm::ivec2 size{0};
    glm::ivec2 atlas{0};
    bool drawable = false;
};

}  // namespace detail

struct Font::Impl {
    std::string name;
    // FreeType reads a memory face from these bytes without copying them, so they must stay put
    // while `face` lives. Members are destroyed in reverse order, which releases the face before
    // the library and both before the data.
    std::vector<std::uint8_t> data;
    detail::FtLibrary library;
    detail::FtFace face;
    std::uint32_t current_size = 0;
    detail::GlyphAtlas atlas;
    std::unordered_map<std::uint64_t, detail::CachedGlyph> glyphs;
    std::unordered_map<std::uint32_t, LineMetrics> metrics;
    // Scratch reused between calls.
    std::vector<detail::ShapedChar> shaped;
    // Points into `glyphs`: an `unordered_map` keeps element addresses across rehashing, and no
    // entry is erased. Null marks a newline.
    std::vector<const detail::CachedGlyph*> shaped_glyphs;
    std::vector<detail::LineSpan> lines;

    void set_size(std::uint32_t key) {
        if (key == current_size) {
            return;
        }
        // At 72 dpi a point equals a pixel, so the key passes through unchanged; a width of 0
        // means "same as the height".
        if (FT_Error error = FT_Set_Char_Size(face.get(), 0, FT_F26Dot6(key), 72, 72)) {
            detail::throw_ft("Cannot set font size", name, error);
        }
        // Reached after success alone, so a failed size is tried again next time.
        current_size = key;
    }

    const LineMetrics& line_metrics(std::uint32_t key) {
        auto it = metrics.find(key);
        if (it == metrics.end()) {
            set_size(key);
            const FT_Size_Metrics& m = face->size->metrics;
            // FreeType's descender is normally negative, below the baseline; negating it stores a
            // positive depth.
            LineMetrics lm{float(m.ascender) / 64.0f, float(-m.descender) / 64.0f,
                           float(m.height) / 64.0f};
            it = metrics.emplace(key, lm).first;
        }
        return it->second;
    }

    const detail::CachedGlyph& glyph(std::uint32_t key, char32_t cp) {
        // Size key in the high half and code point in the low half, so no two pairs share an id.
        const std::uint64_t id = (std::uint64_t(key) << 32) | std::uint64_t(cp);
        auto it = glyphs.find(id);
        if (it != glyphs.end()) {
            return it->second;
        }
        set_size(key);
        detail::CachedGlyph g;
        g.index = FT_Get_Char_Index(face.get(), FT_ULong(cp));
        if (FT_Load_Glyph(face.get(), g.index, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            g.advance = float(slot->advance.x) / 64.0f;
            g.bearing = {float(slot->bitmap_left), float(slot->bitmap_top)};
            g.size = {int(slot->bitmap.width), int(slot->bitmap.rows)};
            // Other pixel formats do not match the atlas's one byte per texel; such glyphs keep
            // their advance but are not drawn.
            if (g.size.x > 0 && g.size.y > 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                if (auto at = atlas.insert(g.size, slot->bitmap.buffer, slot->bitmap.pitch)) {
                    g.atlas = *at;
                    g.drawable = true;
                }
            }
        }
        // Failed loads and glyphs that found no atlas room are stored as well, so they are not
        // tried again.
        return glyphs.emplace(id, g).first->second;
    }

    // Advances (with kerning) of every character, then the lines.
    void shape(const Text& text, float max_width) {
        const std::uint32_t key = detail::size_key(text.font_size);
        const bool kerning = FT_HAS_KERNING(face.get());
        shaped.clear();
        shaped_glyphs.clear();
        const detail::CachedGlyph* previous = nullptr;
        for (std::size_t i = 0; i < text.value.size();) {
            const char32_t cp = detail::next_codepoint(text.value, i);
            if (cp == U'\n') {
                shaped.push_back({0.0f, false, true});
                shaped_glyphs.push_back(nullptr);
                // No kerning across a line break.
                previous = nullptr;
                continue;
            }
            const detail::CachedGlyph& g = glyph(key, cp);
            if (kerning && previous != nullptr) {
                // `glyph` returns early on a cache hit and may leave the face at another text's
                // size, while kerning is scaled to the current one.
                set_size(key);
                FT_Vector delta{0, 0};
                FT_Get_Kerning(face.get(), previous->index, g.index, FT_KERNING_DEFAULT, &delta);
                // Added to the character on the left, so summed advances already include kerning:
                // an advance of 10 with a delta of -64 becomes 9.
                shaped.back().advance += float(delta.x) / 64.0f;
            }
            shaped.push_back({g.advance, cp == U' ' || cp == U'\t', false});
            shaped_glyphs.push_back(&g);
            previous = &g;
        }
        detail::break_lines(shaped, max_width, text.linebreak == LineBreak::WordBoundary, lines);
    }

    glm::vec2 block_size(const LineMetrics& lm) const {
        float width = 0.0f;
        for (const detail::LineSpan& line : lines) {
            width = std::max(width, line.width);
        }
        return {width, lm.line_height * float(lines.size())};
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

Font Font::load_default() {
    return load({detail::default_font_data, detail::default_font_data_size}, "default font");
}

Font Font::load(std::span<const std::uint8_t> data, const std::string& name) {
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    // Copied, so the caller's bytes need not outlive this call.
    impl->data.assign(data.begin(), data.end());
    FT_Library library = nullptr;
    if (FT_Error error = FT_Init_FreeType(&library)) {
        detail::throw_ft("Cannot start FreeType", name, error);
    }
    impl->library.reset(library);
    FT_Face face = nullptr;
    if (FT_Error error =
            FT_New_Memory_Face(library, impl->data.data(), FT_Long(impl->data.size()), 0, &face)) {
        detail::throw_ft("Cannot open font", name, error);
    }
    impl->face.reset(face);
    return Font(std::move(impl));
}

TextLayout Font::layout(const Text& text, float max_width) {
    TextLayout result;
    // `break_lines` reports one line even for no characters, so without this an empty text would
    // be one line high.
    if (text.value.empty()) {
        return result;
    }
    Impl& im = *impl_;
    const LineMetrics lm = im.line_metrics(detail::size_key(text.font_size));
    im.shape(text, max_width);
    result.size = im.block_size(lm);
    result.line_count = std::uint32_t(im.lines.size());
    result.line_height = lm.line_height;
    // Wrapped text is centred in the offered width, or in its widest line if a long word exceeds
    // that. Unwrapped or unlimited text uses its widest line.
    const float box_width = std::isfinite(max_width) && text.linebreak == LineBreak::WordBoundary
                                ? std::max(max_width, result.size.x)
                                : result.size.x;
    result.glyphs.reserve(im.shaped.size());
    float baseline = lm.ascent;
    for (const detail::LineSpan& line : im.lines) {
        float pen = 0.0f;
        if (text.justify == JustifyText::Center) {
            // Whole pixels keep the line start sharp: a 61-wide line in a 100-wide box starts at
            // 19, not 19.5.
            pen = std::floor((box_width - line.width) * 0.5f);
        }
        for (std::uint32_t i = line.begin; i < line.end; ++i) {
            const detail::CachedGlyph* g = im.shaped_glyphs[i];
            if (g != nullptr && g->drawable) {
                // The y axis points down while the bearing counts up from the baseline: baseline
                // 12 and top bearing 9 put the bitmap at y 3.
                result.glyphs.push_back({glm::vec2(pen + g->bearing.x, baseline - g->bearing.y),
                                         glm::vec2(g->size), glm::vec2(g->atlas),
                                         glm::vec2(g->atlas + g->size)});
            }
            // Undrawn characters move the pen too, which is what leaves room for spaces.
            pen += im.shaped[i].advance;
        }
        baseline += lm.line_height;
    }
    return result;
}

glm::vec2 Font::measure(const Text& text, float max_width) {
    if (text.value.empty()) {
        return glm::vec2(0.0f);
    }
    const LineMetrics lm = impl_->line_metrics(detail::size_key(text.font_size));
    impl_->shape(text, max_width);
    return impl_->block_size(lm);
}

LineMetrics Font::line_metrics(float font_size) {
    return impl_->line_metrics(detail::size_key(font_size));
}

GlyphAtlasView Font::atlas() const {
    const detail::GlyphAtlas& a = impl_->atlas;
    return {a.size(), a.pixels(), a.generation()};
}

// Runs first in `measure` and `get`, so neither can return a result for older text. The font is
// not compared: switching fonts calls for `invalidate`.
void CachedTextLayout::check(const Text& text) {
    if (font_size_ != text.font_size || justify_ != text.justify || linebreak_ != text.linebreak ||
        value_ != text.value) {
        value_ = text.value;
        font_size_ = text.font_size;
        justify_ = text.justify;
        linebreak_ = text.linebreak;
        invalidate();
    }
}

glm::vec2 CachedTextLayout::measure(Font& font, const Text& text, float max_width) {
    check(text);
    // Infinity equals itself, so the default unlimited width hits the cache as well.
    if (!measured_ || measure_width_ != max_width) {
        measured_size_ = font.measure(text, max_width);
        measure_width_ = max_width;
        measured_ = true;
    }
    return measured_size_;
}

// The reference points at the cache's own layout, which a later call with another text or width
// overwrites.
const TextLayout& CachedTextLayout::get(Font& font, const Text& text, float max_width) {
    check(text);
    if (!laid_out_ || layout_width_ != max_width) {
        layout_ = font.layout(text, max_width);
        layout_width_ = max_width;
        laid_out_ = true;
    }
    return layout_;
}

}  // namespace engine
