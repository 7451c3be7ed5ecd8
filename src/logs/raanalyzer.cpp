/*
 * Cuts a log into visits: an "on-line at" line opens an entry, and "User off-line", the next
 * "on-line at" or the end of input closes it and hands it to the sink. Lines must arrive in file
 * order, because byte positions come from a running offset and separator-style visits take their
 * date from the last separator line. The sieve uses the same keyword search as the machine, so
 * both agree on which lines matter.
 */
#include "logs/raanalyzer.h"

#include <cstring>

#include "logs/logidentity.h"

namespace logs {

namespace {

constexpr std::string_view kSeparator = "----------";
constexpr std::string_view kOnline = "on-line at";
constexpr std::string_view kOffline = "User off-line";

// Both keywords hide a "-": one scan for it finds the first "on-line at" and tells
// whether "User off-line" occurs.
void findKeywords(std::string_view l, size_t& online, bool& offline) {
    online = std::string_view::npos;
    offline = false;
    const char* base = l.data();
    const char* end = base + l.size();
    for (const char* p = base; p < end;) {
        const char* dash =
            static_cast<const char*>(std::memchr(p, '-', static_cast<size_t>(end - p)));
        if (dash == nullptr) break;
        const size_t q = static_cast<size_t>(dash - base);
        // The dash is at index 2 of "on-line at" and index 8 of "User off-line", so a dash at q
        // puts the keyword's start at q - 2 or q - 8.
        if (online == std::string_view::npos && q >= 2 && l.substr(q - 2).starts_with(kOnline))
            online = q - 2;
        if (!offline && q >= 8 && l.substr(q - 8).starts_with(kOffline)) offline = true;
        if (online != std::string_view::npos && offline) break;
        p = dash + 1;
    }
}

// The first ":" of l is its fifth character.
bool colonFifth(std::string_view l) {
    // In "x 12:34:56" the first colon is at index 4; a dated line, whose time starts at index 9,
    // has it at 11.
    return l.size() > 4 && l[4] == ':' && l.substr(0, 4).find(':') == std::string_view::npos;
}

// Characters first..last (0-based, inclusive) of s, as far as they exist.
std::string_view span(std::string_view s, int64_t first, int64_t last) {
    if (first < 0) first = 0;
    if (last >= static_cast<int64_t>(s.size())) last = static_cast<int64_t>(s.size()) - 1;
    if (last < first) return {};
    return s.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
}

// A start past the end gives an empty text, where substr alone would throw.
std::string_view from(std::string_view s, size_t first, size_t count = std::string_view::npos) {
    return first >= s.size() ? std::string_view{} : s.substr(first, count);
}

}  // namespace

RaAnalyzer::RaAnalyzer(int node, const platform::LocalDateTime& today, EntrySink sink)
    : node_(static_cast<uint8_t>(node)), year_(today), sink_(std::move(sink)) {}

// Written out because open_ is a unique_ptr and needs a deep copy; a member added to the class
// must be copied here too.
RaAnalyzer::RaAnalyzer(const RaAnalyzer& other)
    : node_(other.node_),
      year_(other.year_),
      sink_(other.sink_),
      date_(other.date_),
      open_(other.open_ != nullptr ? std::make_unique<TLogEntry>(*other.open_) : nullptr),
      sepStyle_(other.sepStyle_),
      offset_(other.offset_) {}

void RaAnalyzer::feed(std::string_view l, int64_t lineBytes) {
    const bool separator = l.starts_with(kSeparator);
    sepStyle_ = separator || colonFifth(l);

    if (separator) {
        // A new day. A visit still open keeps the day it began on.
        date_ = from(l, 12, 13);
    }

    size_t p = 0;
    bool offline = false;
    findKeywords(l, p, offline);
    if (p != std::string_view::npos) {
        // A visit that never logged off ends where this line begins.
        if (open_ != nullptr) close(offset_);
        open_ = std::make_unique<TLogEntry>(fileIndexOf({formatIndexOf(raLogFormat()), node_ - 1u}),
                                            node_);
        open_->StartPos = offset_;
        // The name ends with the character before the blank in front of the keyword.
        const int64_t nameLast = static_cast<int64_t>(p) - 2;
        if (sepStyle_) {
            // Skips the four characters before the day: "Tue 17 Jun 97" gives "17 Jun 97".
            open_->Date = from(date_.view(), 4);
            open_->Time = from(l, 2, 8);
            // For "x 12:34:56  John Doe on-line at", p is 21 and nameLast 19, so the name is
            // characters 12 to 19.
            open_->Name = span(l, 12, nameLast);
        } else {
            char d[9];
            // Seven characters and two year digits fill d exactly: "17-Jun " and "97" become "17
            // Jun 97" once d[2] is blanked.
            const std::string_view dayMonth = from(l, 2, 7);
            size_t n = dayMonth.copy(d, dayMonth.size());
            n += year_.of(dayMonth).copy(d + n, 2);
            if (n >= 3) d[2] = ' ';
            open_->Date = std::string_view(d, n);
            open_->Time = from(l, 9, 8);
            open_->Name = span(l, 23, nameLast);
        }
    }

    offset_ += lineBytes;

    // Runs after the offset has moved on, so the visit's range includes its off-line line.
    if (open_ != nullptr && offline) close(offset_);
}

void RaLineSieve::take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out) {
    size_t online = 0;
    bool offline = false;
    findKeywords(line, online, offline);
    if (offline || online != std::string_view::npos || line.starts_with(kSeparator))
        out.add(offset, bytes, line);
}

void RaAnalyzer::finish(int64_t endOffset) {
    if (open_ != nullptr) close(endOffset);
    offset_ = endOffset;
}

void RaAnalyzer::close(int64_t endPos) {
    open_->EndPos = endPos;
    open_->Kind = lkBBSCall;
    if (sink_) {
        sink_(std::move(open_));
    }
    open_.reset();
}

const LogFormat& raLogFormat() {
    static const LogFormat format = makeLogFormat<RaAnalyzer, RaLineSieve>(
        [](const config::LogNames& site) { return nodeSources(site.ra); }, false,
        "Analyzing RA Logfile ", kCrLfLines, byteRangeLines);
    return format;
}

void AnalyzeRaLog(const NodeLogNames& names, int maxNodes, const platform::LocalDateTime& today,
                  TLogEntryCollection& entries, AnalysisObserver* observer) {
    analyzeLogsParallel(onlyFormat(raLogFormat(), names), maxNodes, today, entries, observer);
}

}  // namespace logs
