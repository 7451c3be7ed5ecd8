#include "logs/binkdanalyzer.h"

#include <optional>

#include "logs/dates.h"
#include "logs/logidentity.h"

namespace logs {

namespace {

constexpr std::string_view kUnknownName = "[Unknown]";

// "+ 02 Jan 15:41:04 [12986] text": binkd's marker, date, time, tag and text.
struct BinkdLine {
    std::string_view dayMonth;  // "02 Jan"
    std::string_view month;     // "Jan"
    std::string_view time;      // "15:41:04"
    uint32_t tag = 0;
    std::string_view text;
};

std::optional<BinkdLine> parseLine(std::string_view l) {
    constexpr size_t kTagAt = 19;
    if (l.size() < kTagAt + 2 || l[1] != ' ' || l[4] != ' ' || l[8] != ' ' || l[17] != ' ' ||
        l[18] != '[')
        return std::nullopt;
    uint64_t tag = 0;
    size_t i = kTagAt;
    for (; i < l.size() && l[i] >= '0' && l[i] <= '9' && i < kTagAt + 10; ++i)
        tag = tag * 10 + static_cast<uint64_t>(l[i] - '0');
    if (i == kTagAt || i >= l.size() || l[i] != ']' || tag > UINT32_MAX) return std::nullopt;
    BinkdLine p;
    p.dayMonth = l.substr(2, 6);
    p.month = l.substr(5, 3);
    p.time = l.substr(9, 8);
    p.tag = static_cast<uint32_t>(tag);
    p.text = l.substr(std::min(l.size(), i + 2));
    return p;
}

enum class Event {
    none,
    callTo,    // "call to 2:5020/2@fidonet"
    incoming,  // "incoming session with 127.0.0.1"
    outgoing,  // "outgoing session with 127.0.0.1:24554"
    sysop,     // "ZYZ Remote Sysop"
    address,   // "addr: 2:5020/999@fidonet"
    done,      // "done (from 2:5020/999@fidonet, OK, S/R: 0/0 (0/0 bytes))"
    closed,    // "session closed, quitting..."
    ended,     // the daemon: "rc(12986)=0", "process 12986 exited by signal 9"
};

struct EventText {
    std::string_view text;
    Event event;
};
constexpr EventText kEvents[] = {
    {"call to ", Event::callTo},
    {"incoming session with ", Event::incoming},
    {"outgoing session with ", Event::outgoing},
    {"ZYZ ", Event::sysop},
    {"addr: ", Event::address},
    {"done (", Event::done},
    {"session closed", Event::closed},
    {"rc(", Event::ended},
    {"process ", Event::ended},
};

Event eventOf(std::string_view text) {
    for (const EventText& e : kEvents)
        if (text.starts_with(e.text)) return e.event;
    return Event::none;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string_view firstWord(std::string_view s) {
    s = trimmed(s);
    return s.substr(0, s.find(' '));
}

// Reads the decimal number at s, moving s behind it; none without a digit.
std::optional<uint64_t> number(std::string_view& s) {
    uint64_t v = 0;
    size_t i = 0;
    for (; i < s.size() && i < 19 && s[i] >= '0' && s[i] <= '9'; ++i)
        v = v * 10 + static_cast<uint64_t>(s[i] - '0');
    if (i == 0) return std::nullopt;
    s.remove_prefix(i);
    return v;
}

bool skip(std::string_view& s, std::string_view text) {
    if (!s.starts_with(text)) return false;
    s.remove_prefix(text.size());
    return true;
}

// The process a daemon line says has ended: "rc(12986)=0", "process 12986 exited ...".
std::optional<uint32_t> endedProcess(std::string_view text) {
    if (!skip(text, "rc(") && !skip(text, "process ")) return std::nullopt;
    const std::optional<uint64_t> pid = number(text);
    if (!pid || *pid > UINT32_MAX) return std::nullopt;
    if (!text.starts_with(")=") && !text.starts_with(" exited")) return std::nullopt;
    return static_cast<uint32_t>(*pid);
}

struct DoneReport {
    std::string_view address;  // "?" when binkd knew none
    uint8_t result = srNone;
    SessionFigures figures;
};

// "done (to 2:5020/2@fidonet, OK, S/R: 2/1 (2500/300 bytes))" behind "done (".
std::optional<DoneReport> doneReport(std::string_view s) {
    DoneReport r;
    if (!skip(s, "to ")) skip(s, "from ");
    const size_t comma = s.find(", ");
    if (comma == std::string_view::npos) return std::nullopt;
    r.address = s.substr(0, comma);
    s.remove_prefix(comma + 2);
    if (skip(s, "OK")) {
        r.result = srOK;
    } else if (skip(s, "failed")) {
        r.result = srFailed;
    } else {
        return std::nullopt;
    }
    if (!skip(s, ", S/R: ")) return r;
    const auto filesSent = number(s);
    if (!filesSent || !skip(s, "/")) return r;
    const auto filesReceived = number(s);
    if (!filesReceived || !skip(s, " (")) return r;
    const auto bytesSent = number(s);
    if (!bytesSent || !skip(s, "/")) return r;
    const auto bytesReceived = number(s);
    if (!bytesReceived) return r;
    r.figures = {*bytesSent, *bytesReceived, static_cast<uint32_t>(*filesSent),
                 static_cast<uint32_t>(*filesReceived)};
    return r;
}

}  // namespace

BinkdAnalyzer::BinkdAnalyzer(const LogOrigin& origin, const platform::LocalDateTime& today,
                             EntrySink sink)
    : origin_(origin), sink_(std::move(sink)) {
    if (origin_.modifiedYear == 0) origin_.modifiedYear = today.year;
}

void BinkdAnalyzer::feed(std::string_view line, int64_t lineBytes) {
    const std::optional<BinkdLine> p = parseLine(line);
    if (p.has_value()) {
        // A step back in the month is a new year.
        if (p->month != std::string_view(month_, 3)) {
            const int m = MonthNumber(p->month);
            if (m != 0) {
                if (monthNumber_ != 0 && m < monthNumber_) ++turns_;
                monthNumber_ = m;
                p->month.copy(month_, 3);
            }
        }
        const Event event = eventOf(p->text);
        switch (event) {
            case Event::callTo:
                start(p->tag, line.substr(2, 15), lkMailOut,
                      firstWord(p->text.substr(std::string_view("call to ").size())));
                break;
            case Event::incoming:
                start(p->tag, line.substr(2, 15), lkMailIn, {});
                break;
            case Event::outgoing:
                // Its "call to" started it, unless that line was not logged.
                if (!open_.contains(p->tag)) start(p->tag, line.substr(2, 15), lkMailOut, {});
                break;
            default:
                break;
        }
        const auto it = open_.find(p->tag);
        if (it != open_.end()) {
            Session& s = it->second;
            s.entry.EndPos = offset_ + lineBytes;
            if (event == Event::sysop && !s.sysop) {
                s.entry.Name = trimmed(p->text.substr(4));
                s.sysop = !s.entry.Name.empty();
            } else if (event == Event::address && !s.addressPresented) {
                s.address = firstWord(p->text.substr(6));
                s.addressPresented = true;
            } else if (event == Event::done) {
                if (const std::optional<DoneReport> done = doneReport(p->text.substr(6))) {
                    s.entry.Result = done->result;
                    s.entry.Figures = done->figures;
                    if (s.address.empty() && done->address != "?") s.address = done->address;
                }
            } else if (event == Event::closed) {
                close(p->tag);
            }
        }
        if (event == Event::ended) {
            if (const std::optional<uint32_t> pid = endedProcess(p->text)) close(*pid);
        }
    }
    offset_ += lineBytes;
}

void BinkdAnalyzer::start(uint32_t tag, std::string_view head, uint8_t kind,
                          std::string_view called) {
    close(tag);  // the tag's earlier process ended without a word
    // Sessions of one line that start in the same second stay apart in the list.
    apart_ = head == lastStart_.view() ? static_cast<uint16_t>(apart_ + 1) : 1;
    lastStart_ = head;
    Session s{TLogEntry(origin_.fileIndex, static_cast<uint8_t>(origin_.node)), {}, false, false};
    char date[9];
    head.copy(date, 7);  // "02 Jan "
    date[7] = static_cast<char>('0' + turns_ % 100 / 10);
    date[8] = static_cast<char>('0' + turns_ % 10);
    s.entry.Date = std::string_view(date, 9);
    s.entry.Time = head.substr(7, 8);
    s.entry.StartPos = offset_;
    s.entry.Kind = kind;
    s.entry.Apart = apart_;
    s.address = called;
    open_.insert_or_assign(tag, std::move(s));
}

void BinkdAnalyzer::close(uint32_t tag) {
    const auto it = open_.find(tag);
    if (it == open_.end()) return;
    deliver(it->second);
    open_.erase(it);
}

void BinkdAnalyzer::deliver(Session& s) {
    if (!s.sysop) s.entry.Name = s.address.empty() ? kUnknownName : s.address.view();
    if (sink_) sink_(std::make_unique<TLogEntry>(s.entry));
}

void BinkdAnalyzer::finish(int64_t endOffset) {
    for (auto& [tag, session] : open_)
        deliver(session);
    open_.clear();
    offset_ = endOffset;
}

void BinkdAnalyzer::completeCalls(std::vector<std::unique_ptr<TLogEntry>>& calls) const {
    for (const auto& call : calls) {
        const std::string_view date = call->Date.view();
        if (date.size() != 9) continue;
        const int turnsThen = (date[7] - '0') * 10 + (date[8] - '0');
        const int turnsSince = (turns_ % 100 - turnsThen + 100) % 100;
        std::string dated(date.substr(0, 7));
        dated += yearYY(origin_.modifiedYear - turnsSince);
        call->Date = dated;
    }
}

void BinkdLineSieve::take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out) {
    const std::optional<BinkdLine> p = parseLine(line);
    if (!p.has_value()) return;  // only counted
    const bool plain = eventOf(p->text) == Event::none;
    if (plain && lastPlain_ && lastTag_ == p->tag && lastMonth_ == p->month) out.dropLast();
    out.add(offset, bytes, line);
    lastPlain_ = plain;
    lastTag_ = p->tag;
    lastMonth_ = p->month;
}

void binkdSessionLines(uisupport::UntypedFile& log, const TLogEntry& entry,
                       const EntryLineSink& line) {
    if (!log.seek(entry.StartPos)) return;
    std::optional<uint32_t> tag;
    bool taking = false;  // the last part read was of the session and its line goes on
    std::string_view text;
    int64_t position = entry.StartPos;
    while ((position < entry.EndPos || taking) && uisupport::fileReadLfLineView(text, log)) {
        const int64_t next = log.position();
        const bool ended = endedLine(text, next - position);
        const std::optional<BinkdLine> p = parseLine(text);
        bool ours = taking;
        if (!taking && p.has_value()) {
            if (!tag.has_value()) tag = p->tag;
            ours = p->tag == *tag;
        }
        if (ours) line(std::string(text));
        taking = ours && !ended;
        position = next;
    }
}

namespace {

LogSources siteBinkdLogs(const config::LogNames& site) {
    LogSources logs;
    for (const config::LogPattern& pattern : site.binkd)
        logs.push_back({pattern.path, pattern.line});
    return logs;
}

}  // namespace

const LogFormat& binkdLogFormat() {
    static const LogFormat format = makeLogFormat<BinkdAnalyzer, BinkdLineSieve>(
        siteBinkdLogs, true, "Analyzing binkd log ", kLfLines, binkdSessionLines);
    return format;
}

}  // namespace logs
