/*
 * Renders the key tables of help pages as groff text and splices them into a manual between marker
 * lines. spliceManualKeys walks the manual from marker to marker, finds the page whose title the
 * marker names and puts the output of manualKeys in place of the old block. Each key entry becomes
 * a tagged paragraph: manualKeyLine makes the bold tag, manualText the description below it. All
 * state is local to the calls.
 */
#include "uisupport/manualkeys.h"

#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace uisupport {

namespace {

// An argument of a groff request: quoted when it holds a blank.
std::string requestArgument(const std::string& text) {
    // A quote also forces quoting, and inside the quotes it is doubled, as groff requires: say "x"
    // becomes "say ""x""".
    if (text.find(' ') == std::string::npos && text.find('"') == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// One key gives ".B Ctrl+S". Several go through .BR, which alternates bold and roman, so the keys
// must take the odd arguments and the quoted commas the even ones: "Up, Down" gives .BR Up ", "
// Down.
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

// Counted on the escaped text, so an escape such as \(lq takes four of these characters.
constexpr size_t kManualLineWidth = 76;

// The text's sentences, each beginning a line as groff wants them.
std::vector<std::string> sentences(const std::string& text) {
    // Starts with one empty sentence, so that out.back() is valid from the first character on.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The capital after the blank keeps abbreviations together: "e.g. a file" stays one
        // sentence, "Close it. Then wait." becomes two. The blank itself is dropped.
        const bool sentenceEnds = c == ' ' && i > 0 && (text[i - 1] == '.' || text[i - 1] == '?') &&
                                  i + 1 < text.size() &&
                                  std::isupper(static_cast<unsigned char>(text[i + 1]));
        if (sentenceEnds)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Text lines for groff: escapes and typographic quotes, a new line after each sentence,
// long ones wrapped at a blank, and nothing groff would take for a request at a line's start.
std::string manualText(const std::string& text) {
    std::string out;
    // Outlives the sentence loop, so a quotation that runs over several sentences still gets its
    // closing quote.
    bool open = true;
    for (const std::string& sentence : sentences(text)) {
        std::string escaped;
        for (char c : sentence) {
            if (c == '\\') {
                escaped += "\\e";
            } else if (c == '"') {
                escaped += open ? "\\(lq" : "\\(rq";
                open = !open;
            } else {
                escaped += c;
            }
        }
        size_t from = 0;
        while (from < escaped.size()) {
            size_t to = escaped.size();
            if (to - from > kManualLineWidth) {
                // Searching back from the character just past the width lets a line hold exactly
                // 76 characters. A word longer than that is not broken but runs on to the next
                // blank.
                const size_t blank = escaped.rfind(' ', from + kManualLineWidth);
                to = blank != std::string::npos && blank > from ? blank : escaped.find(' ', from);
                if (to == std::string::npos) to = escaped.size();
            }
            const std::string line = escaped.substr(from, to - from);
            // Checked for each wrapped line, since wrapping can bring a dot or an apostrophe to
            // the front; \& prints nothing but stops groff from reading a request.
            if (line.starts_with('.') || line.starts_with('\'')) out += "\\&";
            out += line + "\n";
            from = to + 1;
        }
    }
    return out;
}

}  // namespace

std::string manualKeys(const HelpPage& page) {
    std::string out;
    for (const KeyAction& key : page.keys)
        out += ".TP\n" + manualKeyLine(key.keys) + manualText(key.description);
    return out;
}

namespace {
// Both markers are groff comments, so they stay in the manual's source without showing in the
// formatted page.
constexpr std::string_view kBegin = ".\\\" keys: ";
constexpr std::string_view kEnd = ".\\\" end of keys\n";
}  // namespace

std::string spliceManualKeys(const std::string& manual, const std::vector<HelpPage>& pages,
                             std::string& error) {
    std::string out;
    std::set<std::string> seen;
    size_t at = 0;
    for (size_t begin; (begin = manual.find(kBegin, at)) != std::string::npos;) {
        const size_t titleAt = begin + kBegin.size();
        const size_t lineEnd = manual.find('\n', titleAt);
        const std::string title = manual.substr(titleAt, lineEnd - titleAt);
        const size_t end = lineEnd == std::string::npos ? lineEnd : manual.find(kEnd, lineEnd);
        if (end == std::string::npos) {
            error = "the keys of \"" + title + "\" have no end";
            return {};
        }
        const HelpPage* page = nullptr;
        for (const HelpPage& p : pages)
            if (p.title == title) page = &p;
        if (page == nullptr) {
            error = "no window has the keys \"" + title + "\"";
            return {};
        }
        seen.insert(title);
        // Copies everything up to and including the marker line; the old block after it is
        // skipped.
        out += manual.substr(at, lineEnd + 1 - at);
        out += manualKeys(*page);
        // Goes on at the end marker, not behind it, so the next copy carries it over and the
        // result can be spliced again.
        at = end;
    }
    out += manual.substr(at);
    for (const HelpPage& page : pages)
        if (!seen.contains(page.title)) {
            error = "the manual lacks the keys of \"" + page.title + "\"";
            return {};
        }
    error.clear();
    return out;
}

}  // namespace uisupport
