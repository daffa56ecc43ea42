// Timer text for the statistics panel: "1d 01:01:01.000", leading parts dropped while zero.
#pragma once

#include <string>

namespace spirewalk::stats {

// `seconds` as [days "d "][hh:][mm:]ss.mmm; days, hours and minutes appear once they or a larger
// part are non-zero.
std::string format_duration(float seconds);

}  // namespace spirewalk::stats
