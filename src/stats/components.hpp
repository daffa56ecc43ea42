// Markers of the statistics panel's text lines, one per line.
#pragma once

namespace spirewalk::stats::components {

struct FloorDisplay {};
struct HighestFloorDisplay {};
struct ScoreDisplay {};
struct FloorTimerDisplay {};
struct TotalTimerDisplay {};

}  // namespace spirewalk::stats::components
