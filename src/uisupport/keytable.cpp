#include "uisupport/keytable.h"

#include <algorithm>
#include <cctype>

#include "tv/controls/statictext.h"
#include "tv/core/constants.h"
#include "tv/core/keys.h"
#include "uisupport/commands.h"

namespace uisupport {

using namespace tv;

KeyAction helpKey() {
    return {
        "F1",   "Shows this help: what the window shows, its keys and where its data comes from.",
        "Help", kbF1,
        cmHelp, {},
        true};
}

KeyAction exitKey(bool shown) {
    return {"Alt+X",
            "Ends the program from anywhere: what is open closes (an action under way is "
            "cancelled as Esc cancels it), then the program shuts down as always.",
            shown ? "Exit" : "", kbAltX, cmQuit};
}

std::vector<KeyAction> logKeys(bool actHere) {
    const std::string elsewhere =
        actHere ? "" : " On the desktop only: here the key does nothing, close this first.";
    return {
        {"F3", "The list of calls; the logs are read the first time." + elsewhere, "Log", kbF3,
         cmShowLogs},
        {"Ctrl+F3",
         "Reads the logs again and shows the list of calls; of a log that only grew since, "
         "only what was added is read." +
             elsewhere,
         "Read Log", kbCtrlF3, cmReReadLogs},
    };
}

TStatusDef statusDef(const HelpPage& page) {
    TStatusDef def{page.minCtx, page.maxCtx, {}};
    for (const KeyAction& key : page.keys) {
        const std::string& shortKeys = key.shortKeys.empty() ? key.keys : key.shortKeys;
        if (!key.label.empty())
            def.items.push_back(
                {"~" + shortKeys + "~ " + key.label, key.keyCode, key.command, key.keep});
        else if (key.command != 0)
            def.items.push_back({{}, key.keyCode, key.command});
    }
    return def;
}

namespace {

constexpr int kLeastTextWidth = 16;
constexpr size_t kWidestKeyColumn = 18;

std::vector<std::string> wrapped(const std::string& text, int width) {
    return wrapStaticText(text, std::max(1, width));
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more,
            const std::string& indent = {}) {
    for (const std::string& line : more)
        lines.push_back(indent + line);
}

}  // namespace

std::vector<std::string> helpLines(const HelpPage& page, int width) {
    std::vector<std::string> lines;
    append(lines, wrapped(page.shows, width));
    lines.emplace_back();
    size_t keyWidth = 0;
    for (const KeyAction& key : page.keys)
        if (key.keys.size() < kWidestKeyColumn) keyWidth = std::max(keyWidth, key.keys.size());
    // A narrow window gives the descriptions the room, the keys stand on their own rows.
    const int column = static_cast<int>(keyWidth) + 2;
    const bool beside = width - column >= kLeastTextWidth;
    const std::string indent(beside ? static_cast<size_t>(column) : 2, ' ');
    for (const KeyAction& key : page.keys) {
        std::vector<std::string> text =
            wrapped(key.description, width - static_cast<int>(indent.size()));
        if (beside && key.keys.size() <= keyWidth && !text.empty()) {
            std::string first = key.keys;
            first.resize(indent.size(), ' ');
            lines.push_back(first + text.front());
            text.erase(text.begin());
        } else {
            lines.push_back(key.keys);
        }
        append(lines, text, indent);
    }
    if (!page.sources.empty()) {
        lines.emplace_back();
        append(lines, wrapped("Data: " + page.sources, width));
    }
    lines.emplace_back();
    append(lines, wrapped("Every window, key and file: the manual page, man loglens.", width));
    return lines;
}

namespace {

// An argument of a groff request: quoted when it holds a blank.
std::string requestArgument(const std::string& text) {
    if (text.find(' ') == std::string::npos && text.find('"') == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string manualKeyLine(const std::string& keys) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t comma; (comma = keys.find(", ", from)) != std::string::npos; from = comma + 2)
        parts.push_back(keys.substr(from, comma - from));
    parts.push_back(keys.substr(from));
    if (parts.size() == 1) return ".B " + requestArgument(parts.front()) + "\n";
    std::string line = ".BR";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) line += " \", \"";
        line += " " + requestArgument(parts[i]);
    }
    return line + "\n";
}

// Text lines for groff: escapes, typographic quotes, a new line after each sentence, and
// nothing that groff would take for a request at a line's start.
std::string manualText(const std::string& text) {
    std::string out;
    bool open = true;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        lineStart = false;
        if (c == '\\') {
            out += "\\e";
        } else if (c == '"') {
            out += open ? "\\(lq" : "\\(rq";
            open = !open;
        } else if (c == ' ' && i > 0 && (text[i - 1] == '.' || text[i - 1] == '?') &&
                   i + 1 < text.size() && std::isupper(static_cast<unsigned char>(text[i + 1]))) {
            out += '\n';
            lineStart = true;
        } else {
            out += c;
        }
    }
    return out + "\n";
}

}  // namespace

std::string manualKeys(const HelpPage& page) {
    std::string out;
    for (const KeyAction& key : page.keys)
        out += ".TP\n" + manualKeyLine(key.keys) + manualText(key.description);
    return out;
}

}  // namespace uisupport
