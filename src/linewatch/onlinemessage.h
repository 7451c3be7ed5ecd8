#pragma once
// The text of RemoteAccess's online-message files (NODEn.RA): the lines of a sysop
// message we send, and a received message as the sysop reads it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace linewatch {

// The six lines of a sysop's online message from fromNode (0: the program itself);
// the text goes in as onlineMessageText gives it.
std::vector<std::string> sysopMessageLines(uint16_t fromNode, std::string_view text);
// The typed text without NUL, CR, LF and Ctrl-Z: a line break would tear the
// six-line block apart, and DOS readers stop at the first NUL or Ctrl-Z.
std::string onlineMessageText(std::string_view typed);

// A received message as the sysop reads it: its lines, each followed by a CR (the
// framework's line break), without RemoteAccess's colour codes (Ctrl-K "[" and two
// hexadecimal digits) and its prompt codes (Ctrl-K "]", three digits and the Ctrl-A
// that waits for a key), which a message box cannot show. The file keeps them.
struct OnlineMessage {
    std::string text;
    size_t lineCount = 0;
};
OnlineMessage onlineMessageFromLines(const std::vector<std::string>& lines);
// line without those codes.
std::string withoutBbsCodes(std::string_view line);

}  // namespace linewatch
