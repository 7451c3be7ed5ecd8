#pragma once
// Text files of the demo site as the DOS programs write them.

#include <string>
#include <vector>

namespace demosite {

// The lines, each ended with CR LF.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}  // namespace demosite
