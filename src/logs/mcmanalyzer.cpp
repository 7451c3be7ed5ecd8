#include "logs/mcmanalyzer.h"

#include <algorithm>

#include "logs/dates.h"
#include "logs/logidentity.h"
#include "logs/textsearch.h"

namespace logs {

namespace {

constexpr Keyword kCalling{"Calling ", 0};
constexpr Keyword kCost{", Cost: ", 2};
constexpr Keyword kAnswer{"Serial: ATA", 9};
constexpr Keyword kComingUp{"coming up", 5};
constexpr Keyword kSysop{"Sysop ", 1};
constexpr Keyword kConnect{"Serial: CONNECT ", 10};
constexpr Keyword kTransmitted{" transmit successful", 17};
constexpr Keyword kAka{" Aka: ", 2};
constexpr Keyword kReceived{" receive successful", 6};
constexpr Keyword kExit{"Exit with errorlevel ", 1};
constexpr Keyword kToBbs{" to BBS", 4};
constexpr Keyword kHangUp{"Hang up the line", 0};

// Bits in the order above.
enum : uint32_t {
    bCalling = 1u << 0,
    bCost = 1u << 1,
    bAnswer = 1u << 2,
    bComingUp = 1u << 3,
    bSysop = 1u << 4,
    bConnect = 1u << 5,
    bTransmitted = 1u << 6,
    bAka = 1u << 7,
    bReceived = 1u << 8,
    bExit = 1u << 9,
    bToBbs = 1u << 10,
    bHangUp = 1u << 11,
};
constexpr Keyword kKeywords[] = {kCalling,     kCost, kAnswer,   kComingUp, kSysop, kConnect,
                                 kTransmitted, kAka,  kReceived, kExit,     kToBbs, kHangUp};
constexpr AnchorSet kAnchors{kKeywords};

// Does l hold the keyword? Searched only when its anchor byte occurs.
inline bool has(std::string_view l, uint32_t present, uint32_t bit, const Keyword& kw) {
    return (present & bit) != 0 && hasKeyword(l, kw);
}

// The keywords l holds, as bits.
uint32_t keywordsIn(std::string_view l) {
    uint32_t found = 0;
    for (uint32_t p = kAnchors.scan(l); p != 0; p &= p - 1) {
        const int i = __builtin_ctz(p);
        if (hasKeyword(l, kKeywords[i])) found |= 1u << i;
    }
    return found;
}

constexpr std::string_view kUnknownName = "[Unknown]";

// What is analysed of a "+" or "~" line: the text behind the flag and its blank, trimmed.
std::string_view analysedText(std::string_view raw) {
    std::string_view s = raw.substr(std::min<size_t>(2, raw.size()));
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool isAnalysed(std::string_view line) {
    return !line.empty() && (line[0] == '+' || line[0] == '~');
}

// The time stamp a line outside a call leaves as the last time.
std::string_view timeHead(std::string_view l) {
    return l.substr(0, 8);
}

// The date of a "coming up" line: between the first "(" and the first ")", at most 11
// characters, without the century ("17 Jun 1997" gives "17 Jun 97"). No ")" (or one
// before the "(") gives an empty text; no "(" takes the text from the line's start.
ShortString<11> comingUpDate(std::string_view l) {
    const size_t open = l.find('(');
    const size_t close = l.find(')');
    const int64_t po = open == std::string_view::npos ? -1 : static_cast<int64_t>(open);
    const int64_t pc = close == std::string_view::npos ? -1 : static_cast<int64_t>(close);
    const int64_t count = pc - po - 1;
    ShortString<11> date;
    if (count > 0) date = l.substr(static_cast<size_t>(po + 1), static_cast<size_t>(count));
    // Remove the characters at (1-based) positions length-3 and length-2 that exist.
    char out[11];
    size_t n = 0;
    const int64_t len = static_cast<int64_t>(date.size());
    for (int64_t i = 0; i < len; ++i) {
        if (i == len - 4 || i == len - 3) continue;
        out[n++] = date[static_cast<size_t>(i)];
    }
    return ShortString<11>(std::string_view(out, n));
}

}  // namespace

McmAnalyzer::McmAnalyzer(int node, const platform::LocalDateTime& today, EntrySink sink)
    : node_(static_cast<uint8_t>(node)), year_(today), sink_(std::move(sink)) {
    remoteName_.reserve(255);
}

void McmAnalyzer::feed(std::string_view line, int64_t lineBytes) {
    // Only "+" and "~" lines matter; the others are only counted.
    if (isAnalysed(line)) analyse(line, lineBytes);
    offset_ += lineBytes;
}

void McmAnalyzer::analyse(std::string_view raw, int64_t lineBytes) {
    std::string_view l = analysedText(raw);

    // A flag without text holds no time stamp to compare.
    if (!inCall_ && !l.empty()) {
        // A time below the last one outside a call: midnight has passed.
        const std::string_view head = timeHead(l);
        if (head < lastTime_.view()) {
            std::string d = date_.str();
            NextDay(d);
            date_ = d;
        }
        lastTime_ = head;
    }
    dateInLine_ = l.size() >= 3 && l[2] == ' ';

    const uint32_t p = kAnchors.scan(l);
    if (has(l, p, bCalling, kCalling) && has(l, p, bCost, kCost)) {
        kind_ = lkMailOut;
    } else if (has(l, p, bAnswer, kAnswer)) {
        kind_ = lkMailIn;
    }

    if (has(l, p, bComingUp, kComingUp)) {
        if (!dateInLine_) date_ = comingUpDate(l);
        return;
    }

    if (inCall_ && (p & bSysop) != 0) {
        const size_t sysop = findKeyword(l, kSysop);
        if (sysop != std::string_view::npos)
            remoteName_.assign(l.substr(sysop + kSysop.text.size()));
    }

    if (has(l, p, bConnect, kConnect)) {
        // Also restarts a call that is already open.
        startPos_ = offset_;
        inCall_ = true;
        takeCallStart(l);
    } else if (has(l, p, bTransmitted, kTransmitted)) {
        fileTransferred(l, lkMailOut);
    } else if (has(l, p, bAka, kAka)) {
        if (!inCall_) {
            kind_ = lkUnknown;
            startPos_ = offset_;
            takeCallStart(l);
        }
        inCall_ = true;
    } else if (has(l, p, bReceived, kReceived)) {
        fileTransferred(l, lkMailIn);
    } else if (inCall_) {
        // Handed over to the BBS: the visit will be in the BBS log.
        if (has(l, p, bExit, kExit) && has(l, p, bToBbs, kToBbs)) inCall_ = false;
        if (inCall_ && has(l, p, bHangUp, kHangUp)) makeEntry(offset_ + lineBytes);
    }
}

void McmLineSieve::take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out) {
    if (!isAnalysed(line)) return;  // only counted
    const std::string_view l = analysedText(line);
    const uint32_t k = keywordsIn(l);
    if (k != 0) {
        // Inside a call the machine ignores a further file or address, once the call's
        // kind is known.
        if (inCall_ && (k == bAka || (kindKnown_ && (k == bTransmitted || k == bReceived)))) return;
        out.add(offset, bytes, line);
        inRun_ = false;
        lastReplaceable_ = false;
        // What the line tells for sure of the machine's call and kind afterwards.
        if ((k & (bCalling | bCost)) == (bCalling | bCost) || (k & bAnswer) != 0) kindKnown_ = true;
        if ((k & bComingUp) != 0) return;
        if ((k & bConnect) != 0) {
            inCall_ = true;
        } else if ((k & (bTransmitted | bReceived)) != 0) {
            inCall_ = true;
            kindKnown_ = true;
        } else if ((k & bAka) != 0) {
            if (!inCall_) kindKnown_ = false;  // a call it starts has kind 0
            inCall_ = true;
        } else {
            if ((k & (bExit | bToBbs)) == (bExit | bToBbs) || (k & bHangUp) != 0) inCall_ = false;
            if ((k & bHangUp) != 0) kindKnown_ = false;
        }
        return;
    }
    // Inside a call a line without keyword changes nothing.
    if (inCall_ || l.empty()) return;  // (nor does a flag without time stamp)
    const std::string_view head = timeHead(l);
    // Inside a run a line that does not step back may replace the run's last line: the
    // machine compares the next time with it alone.
    const bool replaces = inRun_ && !(head < lastHead_.view());
    if (replaces && lastReplaceable_) out.dropLast();
    out.add(offset, bytes, line);
    lastReplaceable_ = replaces;
    inRun_ = true;
    lastHead_ = head;
}

void McmAnalyzer::finish(int64_t endOffset) {
    inCall_ = false;
    offset_ = endOffset;
}

void McmAnalyzer::fileTransferred(std::string_view l, uint8_t kind) {
    // The first file of a call of unknown kind names its direction.
    if (kind_ == lkUnknown) kind_ = kind;
    if (!inCall_) {
        startPos_ = offset_;
        takeCallStart(l);
    }
    inCall_ = true;
}

void McmAnalyzer::takeCallStart(std::string_view l) {
    if (dateInLine_) {
        char d[9];
        const std::string_view dayMonth = l.substr(0, 6);
        size_t n = dayMonth.copy(d, dayMonth.size());
        d[n++] = ' ';
        n += year_.of(dayMonth).copy(d + n, 2);
        date_ = std::string_view(d, n);
        l.remove_prefix(std::min<size_t>(7, l.size()));
    }
    startTime_ = l.substr(0, 8);
}

void McmAnalyzer::makeEntry(int64_t endPos) {
    auto entry = std::make_unique<TLogEntry>(
        fileIndexOf({formatIndexOf(mcmLogFormat()), node_ - 1u}), node_);
    entry->Date = date_.view();
    entry->Time = startTime_.view();
    entry->Name = remoteName_.empty() ? kUnknownName : std::string_view(remoteName_);
    entry->StartPos = startPos_;
    entry->EndPos = endPos;
    entry->Kind = kind_;
    if (sink_) sink_(std::move(entry));
    remoteName_.clear();
    inCall_ = false;
    kind_ = lkUnknown;
}

const LogFormat& mcmLogFormat() {
    static const LogFormat format = makeLogFormat<McmAnalyzer, McmLineSieve>(
        [](const config::LogNames& site) { return nodeSources(site.mcMail); }, false,
        "Analyzing MCM Logfile ", kCrLfLines, byteRangeLines);
    return format;
}

void AnalyzeMcmLog(const NodeLogNames& names, int maxNodes, const platform::LocalDateTime& today,
                   TLogEntryCollection& entries, AnalysisObserver* observer) {
    analyzeLogsParallel(onlyFormat(mcmLogFormat(), names), maxNodes, today, entries, observer);
}

}  // namespace logs
