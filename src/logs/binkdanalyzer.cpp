#include "logs/binkdanalyzer.h"

#include <optional>

#include "config/textutil.h"
#include "logs/dates.h"
#include "logs/gzlog.h"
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

// Every line of the log passes here, on the machine's one thread too: no substr and its
// checks, the tag read in one pass.
std::optional<BinkdLine> parseLine(std::string_view l) {
    constexpr size_t kTagAt = 19;
    constexpr size_t kMostDigits = 10;
    const char* s = l.data();
    const size_t n = l.size();
    if (n < kTagAt + 2 || s[1] != ' ' || s[4] != ' ' || s[8] != ' ' || s[17] != ' ' || s[18] != '[')
        return std::nullopt;
    uint64_t tag = 0;
    size_t i = kTagAt;
    const size_t end = std::min(n, kTagAt + kMostDigits);
    for (; i < end && static_cast<unsigned char>(s[i] - '0') < 10; ++i)
        tag = tag * 10 + static_cast<uint64_t>(s[i] - '0');
    if (i == kTagAt || i >= n || s[i] != ']' || tag > UINT32_MAX) return std::nullopt;
    BinkdLine p;
    p.dayMonth = std::string_view(s + 2, 6);
    p.month = std::string_view(s + 5, 3);
    p.time = std::string_view(s + 9, 8);
    p.tag = static_cast<uint32_t>(tag);
    p.text = i + 2 <= n ? std::string_view(s + i + 2, n - i - 2) : std::string_view();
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

// Each event by the letter its text begins with: one comparison a line.
Event eventOf(std::string_view text) {
    if (text.empty()) return Event::none;
    const auto is = [&](std::string_view start, Event event) {
        return text.starts_with(start) ? event : Event::none;
    };
    switch (text[0]) {
        case 'c':
            return is("call to ", Event::callTo);
        case 'i':
            return is("incoming session with ", Event::incoming);
        case 'o':
            return is("outgoing session with ", Event::outgoing);
        case 'Z':
            return is("ZYZ ", Event::sysop);
        case 'a':
            return is("addr: ", Event::address);
        case 'd':
            return is("done (", Event::done);
        case 's':
            return is("session closed", Event::closed);
        case 'r':
            return is("rc(", Event::ended);
        case 'p':
            return is("process ", Event::ended);
        default:
            return Event::none;
    }
}

std::string_view firstWord(std::string_view s) {
    s = config::trimmedBlanks(s);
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
    : origin_(origin), todayYear_(today.year), sink_(std::move(sink)) {
    const std::optional<LogIdentity> log = logIdentityOf(origin.fileIndex);
    firstApart_ = static_cast<uint16_t>((log.has_value() ? log->place : 0) * kApartPerLog);
}

void BinkdAnalyzer::feed(std::string_view line, int64_t lineBytes) {
    const std::optional<BinkdLine> p = parseLine(line);
    if (p.has_value()) {
        if (p->month != std::string_view(month_, 3)) takeMonth(p->dayMonth);
        const Event event = eventOf(p->text);
        switch (event) {
            case Event::callTo:
                start(p->tag, line.substr(2, 15), lkMailOut, firstWord(p->text.substr(8)));
                break;
            case Event::incoming:
                start(p->tag, line.substr(2, 15), lkMailIn, {});
                break;
            case Event::outgoing:
                // Its "call to" started it, unless that line was not logged.
                if (find(p->tag) == nullptr) start(p->tag, line.substr(2, 15), lkMailOut, {});
                break;
            default:
                break;
        }
        if (Session* open = find(p->tag)) {
            Session& s = *open;
            s.entry.EndPos = offset_ + lineBytes;
            if (event == Event::sysop && !s.sysop) {
                s.entry.Name = config::trimmedBlanks(p->text.substr(4));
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

BinkdAnalyzer::Session* BinkdAnalyzer::find(uint32_t tag) {
    Recent& r = recent_.slot(tag);
    if (r.known && r.tag == tag) return r.session;
    const auto it = open_.find(tag);
    r = {true, tag, it != open_.end() ? &it->second : nullptr};
    return r.session;
}

void BinkdAnalyzer::takeMonth(std::string_view dayMonth) {
    const int m = MonthNumber(dayMonth.substr(3));
    if (m == 0) return;
    const int day = (dayMonth[0] - '0') * 10 + (dayMonth[1] - '0');
    // binkd takes the time before it waits for the log, so a line of the last day of the
    // month before may follow the first lines of a month: no step back.
    const bool late =
        monthNumber_ != 0 && m == (monthNumber_ + 10) % 12 + 1 && monthFirstDay_ == 1 && day >= 28;
    if (late) return;
    if (monthNumber_ != 0 && m < monthNumber_) ++turns_;
    monthNumber_ = m;
    monthFirstDay_ = day;
    dayMonth.substr(3).copy(month_, 3);
}

void BinkdAnalyzer::start(uint32_t tag, std::string_view head, uint8_t kind,
                          std::string_view called) {
    close(tag);  // the tag's earlier process ended without a word
    // Sessions of one line that start in the same second stay apart in the list, also
    // those of two logs of one pattern (the rotated one and the new at the turn).
    apart_ = head == lastStart_.view() ? std::min<uint16_t>(apart_ + 1, kApartPerLog - 1) : 1;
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
    s.entry.Apart = static_cast<uint16_t>(firstApart_ + apart_);
    s.address = called;
    // close() made sure the tag has no session; the node of the last one closed is reused.
    auto& spare = spare_.node;
    Session* opened = nullptr;
    if (spare.empty()) {
        opened = &open_.emplace(tag, std::move(s)).first->second;
    } else {
        spare.key() = tag;
        spare.mapped() = std::move(s);
        opened = &open_.insert(std::move(spare)).position->second;
    }
    recent_.slot(tag) = {true, tag, opened};
}

void BinkdAnalyzer::close(uint32_t tag) {
    const auto it = open_.find(tag);
    if (it == open_.end()) return;
    deliver(it->second);
    spare_.node = open_.extract(it);
    recent_.slot(tag) = {true, tag, nullptr};
}

void BinkdAnalyzer::deliver(Session& s) {
    if (!s.sysop) s.entry.Name = s.address.empty() ? kUnknownName : s.address.view();
    if (sink_) sink_(std::make_unique<TLogEntry>(s.entry));
}

void BinkdAnalyzer::finish(int64_t endOffset) {
    for (auto& [tag, session] : open_)
        deliver(session);
    open_.clear();
    recent_ = RecentLookups();
    offset_ = endOffset;
}

void BinkdAnalyzer::completeCalls(std::vector<std::unique_ptr<TLogEntry>>& calls,
                                  const LogOrigin& now) const {
    const int lastYear = now.modifiedYear != 0 ? now.modifiedYear : todayYear_;
    for (const auto& call : calls) {
        const std::string_view date = call->Date.view();
        if (date.size() != 9) continue;
        const int turnsThen = (date[7] - '0') * 10 + (date[8] - '0');
        const int turnsSince = (turns_ % 100 - turnsThen + 100) % 100;
        const int yy = ((lastYear - turnsSince) % 100 + 100) % 100;
        char dated[9];
        date.copy(dated, 7);
        dated[7] = static_cast<char>('0' + yy / 10);
        dated[8] = static_cast<char>('0' + yy % 10);
        call->Date = std::string_view(dated, 9);
    }
}

void BinkdLineSieve::take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out) {
    const std::optional<BinkdLine> p = parseLine(line);
    if (!p.has_value()) return;  // only counted
    if (p->month != month_.view()) {
        month_ = p->month;
        ++epoch_;
    }
    Plain& last = plain_[p->tag % kPlainSlots];
    const Event event = eventOf(p->text);
    const bool plain = event == Event::none;
    // The daemon's word that a process ended ends its session at that process's last line.
    if (event == Event::ended) {
        if (const std::optional<uint32_t> pid = endedProcess(p->text)) {
            Plain& ended = plain_[*pid % kPlainSlots];
            if (ended.tag == *pid) ended = Plain{};
        }
    }
    // The tag's earlier line is not its session's last; no event and no month lies between.
    if (plain && last.index != SIZE_MAX && last.tag == p->tag && last.epoch == epoch_)
        out.drop(last.index);
    out.add(offset, bytes, line);
    last = plain ? Plain{p->tag, epoch_, out.size() - 1} : Plain{};
}

namespace {

// The session's lines from a reader standing at its first line: read(line) gives the next
// line, position() the offset behind it.
template <class Read, class Position>
void sessionLines(const TLogEntry& entry, Read read, Position position, const EntryLineSink& line) {
    std::optional<uint32_t> tag;
    bool taking = false;  // the last part read was of the session and its line goes on
    std::string_view text;
    int64_t at = position();
    while ((at < entry.EndPos || taking) && read(text)) {
        const int64_t next = position();
        const std::optional<BinkdLine> p = parseLine(text);
        bool ours = taking;
        if (!taking && p.has_value()) {
            if (!tag.has_value()) tag = p->tag;
            ours = p->tag == *tag;
        }
        if (ours) line(std::string(text));
        taking = ours && !endedLine(text, next - at);
        at = next;
    }
}

}  // namespace

void binkdSessionLines(uisupport::UntypedFile& log, const TLogEntry& entry,
                       const EntryLineSink& line) {
    if (isGzipFile(log.name())) {
        GzLog gz;
        if (!gz.open(log.name()) || !gz.skipTo(entry.StartPos)) return;
        sessionLines(
            entry, [&](std::string_view& text) { return gz.readLine(text); },
            [&] { return gz.position(); }, line);
        return;
    }
    if (!log.seek(entry.StartPos)) return;
    sessionLines(
        entry, [&](std::string_view& text) { return uisupport::fileReadLfLineView(text, log); },
        [&] { return log.position(); }, line);
}

namespace {

LogSources siteBinkdLogs(const config::LogNames& site) {
    LogSources logs;
    for (const config::LogPattern& pattern : site.binkd)
        logs.push_back({pattern.path, pattern.line});
    return logs;
}

}  // namespace

std::vector<TLogEntry> binkdCalls(const std::string& pattern, int line,
                                  const platform::LocalDateTime& today) {
    TLogEntryCollection entries;
    analyzeLogs(logFilesNow(onlyFormat(binkdLogFormat(), {{pattern, line}})), kMaxLogNodes, today,
                entries, nullptr);
    return {entries.begin(), entries.end()};
}

const LogFormat& binkdLogFormat() {
    static const LogFormat format = makeLogFormat<BinkdAnalyzer, BinkdLineSieve>(
        siteBinkdLogs, true, "Analyzing binkd log ", kLfLines, binkdSessionLines);
    return format;
}

}  // namespace logs
