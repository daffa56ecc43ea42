// A readable name for inspecting entities.
#pragma once

#include <string>

namespace engine {

struct Name {
    std::string value;

    Name() = default;
    explicit Name(std::string text) : value(std::move(text)) {}
    friend bool operator==(const Name&, const Name&) = default;
};

}  // namespace engine
