/*
 * Builds the block of lines that carries a sysop's message to the BBS, and turns received lines
 * into plain text for a message box. On the way out the typed text is filtered before colour codes
 * are put around it. On the way in each line is scanned from its front, whole codes are dropped,
 * and what is left is joined with CRs.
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
    return {"", header, "", body, "", "\x0B]258\x01"};
}

std::string onlineMessageText(std::string_view typed) {
    std::string text;
    for (const char c : typed)
        if (c != '\0' && c != '\r' && c != '\n' && c != '\x1A') text += c;
    return text;
}

namespace {

constexpr char kBbsCode = '\x0B';
constexpr char kWaitForKey = '\x01';

bool allOf(std::string_view text, std::string_view chars) {
    return text.find_first_not_of(chars) == std::string_view::npos;
}

// The length of the code that starts rest (at a Ctrl-K), 0 when it is none.
size_t codeLength(std::string_view rest) {
    const std::string_view colour = rest.substr(0, 4);
    if (colour.size() == 4 && colour[1] == '[' && allOf(colour.substr(2), "0123456789abcdefABCDEF"))
        return 4;
    const std::string_view prompt = rest.substr(0, 5);
    // The Ctrl-A is optional: "\x0B]258\x01" counts as 6 characters, the same code without it as
    // 5.
    if (prompt.size() == 5 && prompt[1] == ']' && allOf(prompt.substr(2), "0123456789"))
        return rest.size() > 5 && rest[5] == kWaitForKey ? 6 : 5;
    return 0;
}

}  // namespace

std::string withoutBbsCodes(std::string_view line) {
    std::string text;
    while (!line.empty()) {
        const size_t code = line.front() == kBbsCode ? codeLength(line) : 0;
        if (code == 0) text += line.front();
        // A Ctrl-K that starts no complete code stays in the text as an ordinary character. At
        // least one character goes each round, so the loop ends.
        line.remove_prefix(code == 0 ? 1 : code);
    }
    return text;
}

OnlineMessage onlineMessageFromLines(const std::vector<std::string>& lines) {
    OnlineMessage message;
    for (const std::string& line : lines) {
        message.text += withoutBbsCodes(line);
        message.text += '\r';
    }
    message.lineCount = lines.size();
    return message;
}

}  // namespace linewatch
