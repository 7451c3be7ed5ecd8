#pragma once
// The text of RemoteAccess's online-message files (NODEn.RA): the lines of a sysop
// message we send, and a received message as the sysop reads it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace linewatch {

// The six lines of a sysop's online message from fromNode (0: the program itself).
std::vector<std::string> sysopMessageLines(uint16_t fromNode, std::string_view text);

// A received message: its lines, each followed by a CR (the framework's line break);
// RemoteAccess's control codes stay as they are.
struct OnlineMessage {
    std::string text;
    size_t lineCount = 0;
};
OnlineMessage onlineMessageFromLines(const std::vector<std::string>& lines);

}  // namespace linewatch
