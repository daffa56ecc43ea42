// The shapes a reflected value can have, and the error of applying one value onto another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Struct: named fields. TupleStruct: fields numbered from 0. Opaque: a leaf value that is read,
// written, compared and converted as a whole (numbers, strings, timers).
enum class ReflectKind : std::uint8_t { Struct, TupleStruct, Opaque };

std::string_view kind_name(ReflectKind kind);

struct ApplyError {
    enum class Reason : std::uint8_t {
        // The given value has another shape; `from_kind` and `to_kind` say which.
        MismatchedKinds,
        // A leaf was given a value of another type; `from_type` and `to_type` name them.
        MismatchedTypes,
    };
    Reason reason = Reason::MismatchedKinds;
    ReflectKind from_kind = ReflectKind::Opaque;
    ReflectKind to_kind = ReflectKind::Opaque;
    std::string from_type;
    std::string to_type;

    static ApplyError mismatched_kinds(ReflectKind from, ReflectKind to);
    static ApplyError mismatched_types(std::string from, std::string to);
    std::string message() const;

    friend bool operator==(const ApplyError&, const ApplyError&) = default;
};

// Success, or the error of the first field that could not be applied.
class ApplyResult {
  public:
    ApplyResult() = default;
    ApplyResult(ApplyError error) : error_(std::move(error)) {}
    static ApplyResult success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only valid when not `ok()`.
    const ApplyError& error() const { return *error_; }

  private:
    std::optional<ApplyError> error_;
};

}  // namespace engine
