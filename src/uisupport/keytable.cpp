/*
 * Turns one table of keys into two things: the status line's items and the text of the help
 * window, so that both agree. Small functions supply the rows that several pages share. statusDef
 * picks the rows that have a label or a command, while helpLines lays out all of them in one or
 * two columns, depending on the width.
 */
#include "uisupport/keytable.h"

#include <algorithm>

#include "tv/controls/statictext.h"
#include "tv/core/constants.h"
#include "tv/core/keys.h"
#include "uisupport/commands.h"

namespace uisupport {

using namespace tv;

KeyAction helpKey() {
    return {"F1",
            "Shows the help of the window or dialog in front: what it shows, its keys and mouse "
            "actions, and where its data comes from.",
            "Help",
            kbF1,
            cmHelp,
            {},
            true};
}

// Without a label the key is left out of the visible status line, but its command still gives it a
// hidden item in statusDef.
KeyAction exitKey(bool shown) {
    return {"Alt+X",
            "Ends the program from anywhere: what is open closes (an action under way is "
            "cancelled as Esc cancels it), then the program shuts down as always.",
            shown ? "Exit" : "", kbAltX, cmQuit};
}

// Only the descriptions depend on actHere; labels, key codes and commands are the same either way.
std::vector<KeyAction> logKeys(bool actHere) {
    const std::string elsewhere =
        actHere ? "" : " On the desktop only: here the key does nothing, close this first.";
    return {
        {"F3", "The list of calls; the logs are read the first time." + elsewhere, "Log", kbF3,
         cmShowLogs},
        {"Ctrl+F3",
         "Reads the logs again and shows the list of calls; of a log that only grew since, "
         "only what was added is read, and a compressed log is read again only when it "
         "changed; the patterns of BINKDLOG are matched again, so that logs rotated since are "
         "found." +
             elsewhere,
         "Read Log", kbCtrlF3, cmReReadLogs},
    };
}

TStatusDef statusDef(const HelpPage& page) {
    TStatusDef def{page.minCtx, page.maxCtx, {}};
    for (const KeyAction& key : page.keys) {
        const std::string& shortKeys = key.shortKeys.empty() ? key.keys : key.shortKeys;
        // A label makes a visible item such as "~F1~ Help". A command without a label makes an
        // item with empty text, which binds the key unseen. A row with neither appears in the help
        // only.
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
    // helpLines subtracts the indent from the width, so a narrow window can bring it to zero or
    // below.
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
    // Key texts of 18 characters or more do not widen the column; they get a row of their own
    // below.
    for (const KeyAction& key : page.keys)
        if (key.keys.size() < kWidestKeyColumn) keyWidth = std::max(keyWidth, key.keys.size());
    // A narrow window gives the descriptions the room, the keys stand on their own rows.
    const int column = static_cast<int>(keyWidth) + 2;
    // With a longest counted key text of 14 characters the column is 16, so two columns need a
    // width of at least 32. Below that the descriptions are indented by 2.
    const bool beside = width - column >= kLeastTextWidth;
    const std::string indent(beside ? static_cast<size_t>(column) : 2, ' ');
    for (const KeyAction& key : page.keys) {
        std::vector<std::string> text =
            wrapped(key.description, width - static_cast<int>(indent.size()));
        // The test for empty text guards front(). A key text too long for the column stands alone,
        // with its whole description indented under it.
        if (beside && key.keys.size() <= keyWidth && !text.empty()) {
            std::string first = key.keys;
            // Only pads: the key text is at most keyWidth long and the indent is two wider.
            first.resize(indent.size(), ' ');
            lines.push_back(first + text.front());
            // The first line is already out beside the keys, so append must get only the rest.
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

}  // namespace uisupport
