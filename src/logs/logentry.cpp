/*
 * Splits an entry's date text into parts, orders entries by them and builds the texts that show an
 * entry. The order exists twice: compareEntries() works on the texts, while updateSortKey() packs
 * the same fields, in the same sequence, into three words. A change to one needs the same change
 * in the other, or the two orders drift apart.
 */
#include "logs/logentry.h"

#include "logs/dates.h"

namespace logs {

namespace {

struct DateParts {
    std::string_view year, month, day;
};

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Year: the last two characters; month: the last three of what is left once trailing
// blanks are gone; day: the rest, again without trailing blanks.
DateParts splitDate(std::string_view date) {
    // "17 Jun 97" gives year "97", month "Jun" and day "17"; a date of only "97" leaves month and
    // day empty.
    DateParts p;
    const size_t y = std::min<size_t>(2, date.size());
    p.year = date.substr(date.size() - y);
    std::string_view rest = trimRight(date.substr(0, date.size() - y));
    const size_t m = std::min<size_t>(3, rest.size());
    p.month = rest.substr(rest.size() - m);
    p.day = trimRight(rest.substr(0, rest.size() - m));
    return p;
}

int sign(int c) {
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compareText(std::string_view a, std::string_view b) {
    return sign(a.compare(b));  // char_traits<char> compares as unsigned bytes
}

// Bytes first..first+count-1 of text (zero beyond its end), big-endian.
uint64_t packBytes(std::string_view text, size_t first, size_t count) {
    // "ab" packed with first 0 and count 4 gives 0x61620000. A count above 8 would shift the
    // leading bytes out of the word.
    uint64_t v = 0;
    for (size_t i = first; i < first + count; ++i)
        v = v << 8 | (i < text.size() ? static_cast<uint8_t>(text[i]) : 0u);
    return v;
}

}  // namespace

std::string_view kindListTag(uint8_t kind) {
    switch (kind) {
        case lkMailIn:
            return "In ";
        case lkMailOut:
            return "Out";
        case lkBBSCall:
            return "BBS";
        default:
            return "?  ";
    }
}

std::string_view kindWindowTag(uint8_t kind) {
    switch (kind) {
        case lkMailIn:
            return "[MailIn]";
        case lkMailOut:
            return "[MailOut]";
        case lkBBSCall:
            return "[BBSCall]";
        default:
            return "[???]";
    }
}

// Apart enters the key as well, so it too must be set before this runs.
void TLogEntry::updateSortKey() {
    const DateParts p = splitDate(Date.view());
    const std::string_view time = Time.view();
    // Date is at most 13 bytes, so the day text has at most 8; Time has at most 8.
    const uint64_t month = static_cast<uint64_t>(MonthNumber(p.month));
    // From the top bit down: year 16 bits, its length 2, month 4, then five day bytes in 40. The
    // month must stay below 16, or it would spill into the year's length.
    key_.w[0] = packBytes(p.year, 0, 2) << 48 | uint64_t{p.year.size()} << 46 | month << 42 |
                packBytes(p.day, 0, 5) << 2;
    // The day's last three bytes take the top 24 bits, its length 4, and the first half of the
    // time 32.
    key_.w[1] =
        packBytes(p.day, 5, 3) << 40 | uint64_t{p.day.size()} << 36 | packBytes(time, 0, 4) << 4;
    // The rest of the time takes 32 bits, its length 4, Node 8 and Apart 16; the lowest 4 stay
    // zero.
    key_.w[2] = packBytes(time, 4, 4) << 32 | uint64_t{time.size()} << 28 | uint64_t{Node} << 20 |
                uint64_t{Apart} << 4;
}

int compareEntries(const TLogEntry* a, const TLogEntry* b) {
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
    const DateParts pa = splitDate(a->Date.view());
    const DateParts pb = splitDate(b->Date.view());
    // Each step returns only on a difference, so a later field counts only when all before it are
    // equal.
    if (int c = compareText(pa.year, pb.year)) return c;
    if (int c = sign(MonthNumber(pa.month) - MonthNumber(pb.month))) return c;
    if (int c = compareText(pa.day, pb.day)) return c;
    if (int c = compareText(a->Time.view(), b->Time.view())) return c;
    if (int c = sign(int{a->Node} - int{b->Node})) return c;
    return sign(int{a->Apart} - int{b->Apart});
}

std::string sessionSummary(uint8_t result, const SessionFigures& figures) {
    if (result == srNone) return {};
    return std::string(result == srOK ? " OK" : " failed") +
           ", S/R: " + std::to_string(figures.filesSent) + "/" +
           std::to_string(figures.filesReceived) + " files (" + std::to_string(figures.bytesSent) +
           "/" + std::to_string(figures.bytesReceived) + " bytes)";
}

}  // namespace logs

namespace logs {

std::string logListLine(const TLogEntry& entry) {
    std::string line;
    // The 8 covers the tag's three bytes, four bars and a one-digit node; longer node numbers may
    // make the string grow.
    line.reserve(8 + entry.Date.size() + entry.Time.size() + entry.Name.size());
    constexpr char kBar = static_cast<char>(0xB3);
    line += kindListTag(entry.Kind);
    line += kBar;
    line += std::to_string(entry.Node);
    line += kBar;
    line += entry.Date.view();
    line += kBar;
    line += entry.Time.view();
    line += kBar;
    line += entry.Name.view();
    return line;
}

}  // namespace logs
