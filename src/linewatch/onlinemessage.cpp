/*
 * Builds the six-line block of an outgoing sysop message and joins a received message's lines into
 * one text with a CR after each.
 */
#include "linewatch/onlinemessage.h"

namespace linewatch {

std::vector<std::string> sysopMessageLines(uint16_t fromNode, std::string_view text) {
    // Ctrl-K "[" + two hex digits changes the colour in the BBS: 0E yellow, 07 grey, 0F white.
    std::string header =
        fromNode == 0 ? std::string("\x0B[0E ** SYSOP MESSAGE [LOGLENS] ***")
                      : "\x0B[0E ** SYSOP MESSAGE from node " + std::to_string(fromNode) + " ***";
    header += "\x0B[07";
    std::string body = "\x0B[0F";
    body += onlineMessageText(text);
    body += "\x0B[07";
    // The body is one element however long the text is, so the block keeps its six lines even when
    // stripping leaves the text empty.
    return {"", header, "", body, "", "\x0B]258\x01"};
}

std::string onlineMessageText(std::string_view typed) {
    std::string text;
    for (const char c : typed)
        if (c != '\0' && c != '\r' && c != '\n' && c != '\x1A') text += c;
    return text;
}

OnlineMessage onlineMessageFromLines(const std::vector<std::string>& lines) {
    OnlineMessage message;
    for (const std::string& line : lines) {
        message.text += line;
        message.text += '\r';
    }
    // Taken from the vector, so empty lines count too.
    message.lineCount = lines.size();
    return message;
}

}  // namespace linewatch
