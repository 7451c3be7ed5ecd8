/*
 * Checks a filter form once and turns it into quick tests, which are then run on call entries.
 * Line numbers become bits and the From and To texts become days; the first text that can't be
 * read stops the work with a message. Days typed in and days of entries are both taken from an
 * entry's sort key, so they compare directly. An entry must pass every test, and the list text is
 * built last, only when there is a text to find.
 */
#include "logs/callfilter.h"

#include <array>
#include <charconv>

#include "logs/analysis.h"
#include "logs/dates.h"

namespace logs {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '-' || c == '.' || c == '/';
}

// Runs of separators give no empty parts. The parts point into text, so it must outlive them.
std::vector<std::string_view> partsOf(std::string_view text, bool (*separates)(char)) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && separates(text[at]))
            ++at;
        size_t end = at;
        while (end < text.size() && !separates(text[end]))
            ++end;
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end;
    }
    return parts;
}

// The whole text must be the number: "5x", an empty text and an overflow give none. A minus sign
// is accepted, so callers check the range.
std::optional<int> numberOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The lines of "1 3-5,7" as bits; none when a part is no line or range of lines.
std::optional<uint16_t> linesOf(std::string_view text, std::string& error) {
    // Bit n stands for line n: "1 3-5,7" sets bits 1, 3, 4, 5 and 7, which is 186. A text without
    // parts gives 0, which passes() takes as no limit on lines.
    uint16_t lines = 0;
    for (std::string_view part : partsOf(text, [](char c) { return c == ' ' || c == ','; })) {
        const size_t dash = part.find('-');
        // Without a dash this is the whole part. An open range such as "3-" is refused, as its
        // empty end is no number.
        const std::optional<int> first = numberOf(part.substr(0, dash));
        const std::optional<int> last =
            dash == std::string_view::npos ? first : numberOf(part.substr(dash + 1));
        if (!first || !last || *first < 1 || *last > kMaxLogNodes || *first > *last) {
            error = "Lines: \"" + std::string(part) + "\" is no line from 1 to " +
                    std::to_string(kMaxLogNodes);
            return std::nullopt;
        }
        for (int line = *first; line <= *last; ++line)
            lines |= static_cast<uint16_t>(1u << line);
    }
    return lines;
}

// An open end for an empty text.
bool dayOf(std::string_view what, const std::string& text, std::optional<CallDay>& day,
           std::string& error) {
    // Separators alone count as empty too; day is left unset.
    if (partsOf(text, isSeparator).empty()) return true;
    day = parseCallDay(text);
    if (!day) error = std::string(what) + ": \"" + text + "\" is no day like 17 Jun 97";
    return day.has_value();
}

// Writes the entry's list row (logListLine) folded to lower case into row; its length.
size_t foldedRow(const TLogEntry& entry, std::array<char, 80>& row) {
    // The array must hold the tag, four bars, the node's digits, date, time and name together; a
    // longer field needs a larger array here and in passes().
    size_t n = 0;
    const auto put = [&](std::string_view text) {
        for (char c : text)
            row[n++] = FoldedFinder::fold(c);
    };
    constexpr char kBar = static_cast<char>(0xB3);
    put(kindListTag(entry.Kind));
    row[n++] = kBar;
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, entry.Node).ptr;
    put(std::string_view(digits, static_cast<size_t>(end - digits)));
    row[n++] = kBar;
    put(entry.Date.view());
    row[n++] = kBar;
    put(entry.Time.view());
    row[n++] = kBar;
    put(entry.Name.view());
    return n;
}

}  // namespace

CallDay callDayOf(const TLogEntry& entry) {
    // The first word and the top of the second hold the year, month and day (logentry.cpp).
    const LogSortKey& key = entry.sortKey();
    // The shift drops what follows the day in the key, so calls of one day compare equal whatever
    // their time.
    return {key.w[0], key.w[1] >> 36};
}

std::optional<CallDay> parseCallDay(std::string_view text) {
    const std::vector<std::string_view> parts = partsOf(text, isSeparator);
    if (parts.size() != 3) return std::nullopt;
    const std::optional<int> day = numberOf(parts[0]);
    int month = MonthNumber(parts[1]);
    // A number is tried only when the part is no month name; a failed read becomes 0, which the
    // range check below refuses.
    if (month == 0 && parts[1].size() <= 2) month = numberOf(parts[1]).value_or(0);
    const std::optional<int> year = numberOf(parts[2]);
    if (!day || *day < 1 || *day > 31 || month < 1 || month > 12 || !year ||
        (parts[2].size() != 2 && parts[2].size() != 4) || *year < 0)
        return std::nullopt;
    // The date is built in the logs' own form: for "7.6.97" the day is padded to "07" and month 6
    // takes the three letters at position 15 of the table.
    std::string date = (*day < 10 ? "0" : "") + std::to_string(*day) + ' ' +
                       std::string(kMonthTable.substr(static_cast<size_t>(month - 1) * 3, 3)) +
                       ' ' + yearYY(*year);
    TLogEntry probe(0, 0);
    probe.Date = date;
    probe.updateSortKey();
    return callDayOf(probe);
}

std::optional<CallFilter> CallFilter::of(const CallFilterForm& form, std::string& error) {
    CallFilter filter;
    filter.form_ = form;
    const std::optional<uint16_t> lines = linesOf(form.lines, error);
    if (!lines) return std::nullopt;
    if (!dayOf("From", form.from, filter.from_, error) || !dayOf("To", form.to, filter.to_, error))
        return std::nullopt;
    // Equal days are allowed and select that single day, since both ends are inclusive.
    if (filter.from_ && filter.to_ && *filter.to_ < *filter.from_) {
        error = "The day From lies after the day To";
        return std::nullopt;
    }
    filter.text_ = FoldedFinder(form.text);
    filter.lines_ = *lines;
    // Unknown bits are dropped so that the comparison with kEveryKind below holds.
    filter.kinds_ = form.kinds & kEveryKind;
    filter.active_ = !form.text.empty() || filter.lines_ != 0 || filter.kinds_ != kEveryKind ||
                     filter.from_ || filter.to_;
    return filter;
}

bool CallFilter::passes(const TLogEntry& entry) const {
    if ((kinds_ & kindBit(entry.Kind)) == 0) return false;
    // The node is compared with the limit before it is used as a shift count.
    if (lines_ != 0 && (entry.Node > kMaxLogNodes || (lines_ & (1u << entry.Node)) == 0))
        return false;
    if (from_ || to_) {
        const CallDay day = callDayOf(entry);
        if ((from_ && day < *from_) || (to_ && *to_ < day)) return false;
    }
    if (form_.text.empty()) return true;
    std::array<char, 80> row;
    // Only the part of the row that was written is searched; the rest of the array is
    // uninitialised.
    return text_.inFolded(std::string_view(row.data(), foldedRow(entry, row)));
}

// Gives the positions of the passing calls in entries, in ascending order; they hold only while
// entries keeps its order.
std::vector<uint32_t> filterCalls(const TLogEntryCollection& entries, const CallFilter& filter) {
    std::vector<uint32_t> rows;
    for (size_t i = 0; i < entries.count(); ++i)
        if (filter.passes(entries.at(i))) rows.push_back(static_cast<uint32_t>(i));
    return rows;
}

}  // namespace logs
