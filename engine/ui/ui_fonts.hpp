// The fonts the interface lays text out with: a resource the interface plugin inserts.
#pragma once

#include <utility>

#include "engine/ui/font.hpp"

namespace engine {

class UiFonts {
  public:
    explicit UiFonts(Font default_font) : default_font_(std::move(default_font)) {}

    // The face every `Text` uses; its glyph atlas grows as new glyphs are laid out.
    Font& default_font() { return default_font_; }
    const Font& default_font() const { return default_font_; }

  private:
    Font default_font_;
};

}  // namespace engine
