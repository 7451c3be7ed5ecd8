#pragma once
// A readable nodelist in the usual comma-separated form, as the writer's nodes:
//   Zone,2,...  Region,24,...  Host,240,...  Hub,100,...  ,node,...  Pvt,/Hold,/Down,
//   and Point,n,... for a point of the node above it. Fields after the number:
//   system name, location, sysop, phone, baud, flags; "_" stands for a blank.
// Lines starting with ";" and lines that do not parse are skipped. A number above
// 32767 is refused (std::invalid_argument, naming the line): the index orders the
// words of its keys as signed 16-bit numbers.

#include <string_view>
#include <vector>

#include "v7writer.h"

namespace v7writer {

std::vector<Node> parseTextNodelist(std::string_view text);

}  // namespace v7writer
