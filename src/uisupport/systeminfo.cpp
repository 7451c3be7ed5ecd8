/*
 * Collects readings about the host and its file systems and shows them in a dialog that renews
 * itself. takeSystemSnapshot gathers the figures, systemInformationLines turns them into text
 * rows, and TSystemInfoView draws the rows of the snapshot it holds. The dialog triggers a new
 * snapshot from its getEvent when no event is waiting. A reading that fails carries its reason
 * along and becomes a row in the error colour, so the other rows still appear.
 */
#include "uisupport/systeminfo.h"

#include <algorithm>
#include <cstdio>

#include "tv/controls/button.h"
#include "tv/core/palettes.h"
#include "tv/core/program.h"
#include "tv/text/drawbuffer.h"
#include "uisupport/messagebox.h"
#include "uisupport/shortpath.h"

namespace uisupport {

using namespace tv;

namespace {

constexpr int kDialogWidth = 60;
constexpr int kDialogHeight = 17;
constexpr uint32_t kRefreshMs = 1000;
constexpr size_t kLabelWidth = 11;  // "Memory     "

// The label in its column, or followed by a blank where it is longer.
std::string labelled(const std::string& label, const std::string& text) {
    std::string line = label;
    if (line.size() < kLabelWidth)
        line.resize(kLabelWidth, ' ');
    else
        line += ' ';
    // "Up" is padded to 11 characters before its text; names of 11 characters or more push the
    // text to the right instead of being cut.
    return line + text;
}

std::string twoDigits(int64_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string loadText(const platform::LoadAverage& load) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f  %.2f  %.2f", load.one, load.five, load.fifteen);
    return text;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A reading's text, or what could not be read (in the error colour).
template <class T, class Format>
InfoLine lineOf(const std::string& label, const platform::Reading<T>& reading, Format format) {
    // The failure text takes the value's place behind the same label, and format is not called, so
    // formatters can rely on having a value.
    if (!reading.value) return {labelled(label, reading.failure), true};
    return {labelled(label, format(*reading.value)), false};
}

}  // namespace

std::string formatSize(uint64_t bytes) {
    static const char kUnits[] = "BKMGTPE";
    if (bytes < 1024) return std::to_string(bytes) + "B";
    double value = static_cast<double>(bytes);
    size_t unit = 0;
    // The array's size counts the closing zero, so the bound stops at the last letter, E, and unit
    // never indexes past it.
    while (value >= 1024 && unit + 1 < sizeof kUnits - 1) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    // 1023.96K rounds to "1024K", never to a misleading "1.0K".
    std::snprintf(text, sizeof text, value < 99.95 ? "%.1f%c" : "%.0f%c", value, kUnits[unit]);
    return text;
}

// Whole minutes only, the seconds are dropped: 93784 seconds are 1563 minutes, which gives "1 day,
// 02:03".
std::string formatUptime(int64_t seconds) {
    const int64_t minutes = seconds / 60;
    const int64_t days = minutes / (24 * 60);
    const std::string clock = twoDigits(minutes / 60 % 24) + ":" + twoDigits(minutes % 60);
    if (days == 0) return clock;
    return std::to_string(days) + (days == 1 ? " day, " : " days, ") + clock;
}

SystemSnapshot takeSystemSnapshot(const std::vector<platform::NamedPlace>& places,
                                  const std::string& procRoot) {
    // Filled by position, so the order must match the members of SystemSnapshot. Only the uptime,
    // load and memory readings use procRoot.
    return {platform::readHostName(), platform::readUptime(procRoot),
            platform::readLoadAverage(procRoot), platform::readMemory(procRoot),
            platform::fileSystemsOf(places)};
}

std::vector<InfoLine> systemInformationLines(const SystemSnapshot& s, int width) {
    std::vector<InfoLine> lines;
    lines.push_back(lineOf("Host", s.host, [](const std::string& name) { return name; }));
    lines.push_back(lineOf("Up", s.uptime, formatUptime));
    lines.push_back(lineOf("Load", s.load, loadText));
    lines.push_back(lineOf("Memory", s.memory, [](const platform::MemoryFigures& m) {
        return formatSize(m.available) + " available of " + formatSize(m.total);
    }));
    if (!s.fileSystems.empty()) lines.push_back({"", false});
    // The path row is indented by two. The lower limit of 1 applies before the cast, as a negative
    // width would become a huge size_t and leave the path uncut.
    const size_t pathWidth = static_cast<size_t>(std::max(width - 2, 1));
    for (const platform::FileSystemUse& use : s.fileSystems) {
        const std::string names = joined(use.names);
        // A file system that cannot be read takes one row with its reason; the others take two,
        // the figures and the path.
        if (!use.space.value) {
            lines.push_back({names + ": " + use.space.failure, true});
            continue;
        }
        const platform::SpaceFigures& space = *use.space.value;
        // A total of 0 counts as nothing free instead of dividing by zero.
        const double share = space.total == 0 ? 0.0
                                              : static_cast<double>(space.available) /
                                                    static_cast<double>(space.total);
        const bool low = share < kLowSpaceShare;
        // Adding 0.5 rounds to the nearest percent, 0.126 to 13. The low mark is decided on the
        // unrounded share, so the percentage shown may look equal to the limit on either side of
        // it.
        const int percent = static_cast<int>(share * 100 + 0.5);
        lines.push_back(
            {labelled(names, formatSize(space.available) + " free of " + formatSize(space.total) +
                                 " (" + std::to_string(percent) + "%)"),
             low});
        lines.push_back({"  " + shortenPath(use.path, pathWidth), low});
    }
    return lines;
}

// --- TSystemInfoView ---------------------------------------------------------------------

TSystemInfoView::TSystemInfoView(const TRect& bounds, SnapshotSource source)
    : TView(bounds), source_(std::move(source)), snapshot_(source_()) {}

const TPalette* TSystemInfoView::getPalette() const {
    return &cpStaticText;
}

void TSystemInfoView::refresh() {
    // The source is read here and not in draw, so a redraw for other reasons costs no new reading.
    snapshot_ = source_();
    drawView();
}

void TSystemInfoView::draw() {
    const uint8_t normal = mapColor(1);
    const std::vector<InfoLine> lines = systemInformationLines(snapshot_, size.x);
    TDrawBuffer b(size.x);
    // Rows beyond the text are written as blanks, so that nothing remains of an earlier, longer
    // list; lines beyond the view's height are not drawn.
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', normal, size.x);
        if (y < static_cast<int>(lines.size())) {
            const InfoLine& line = lines[static_cast<size_t>(y)];
            b.moveStr(0, line.text, line.alarm ? kErrorAttr : normal);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

// --- TSystemInfoDialog -------------------------------------------------------------------

TSystemInfoDialog::TSystemInfoDialog(const TRect& bounds, SnapshotSource source)
    : TExtDialog(bounds, "System Information") {
    // Laid out for its size: a desktop smaller than the box shrinks it, the rows that do not
    // fit are the last file systems'.
    const int w = bounds.width(), h = bounds.height();
    // At the full 60 x 17 the view has 56 columns and 12 rows: four readings, a blank row and
    // seven more, enough for three file systems of two rows each.
    info = insert(std::make_unique<TSystemInfoView>(TRect(2, 1, w - 2, h - 4), std::move(source)));
    insert(std::make_unique<TButton>(TRect(w - 19, h - 4, w - 2, h - 1), "O~K~", cmOK, bfDefault));
}

void TSystemInfoDialog::getEvent(TEvent& event) {
    TExtDialog::getEvent(event);
    // Goes on only when no event came, so refreshing never delays input that is waiting.
    if (event.what != evNothing) return;
    const TProgram* program = programOf(this);
    if (program == nullptr) return;
    const uint32_t now = program->backend().nowMs();
    // The first idle pass only starts the interval, since the constructor has already taken a
    // snapshot.
    if (!readAt_) readAt_ = now;
    if (now - *readAt_ >= kRefreshMs) {
        info->refresh();
        // Counted from the time taken before the refresh, not from its end.
        readAt_ = now;
    }
}

void showSystemInformation(TDeskTop& deskTop, const std::vector<platform::NamedPlace>& places) {
    auto dialog = std::make_unique<TSystemInfoDialog>(
        centredOn(deskTop, std::min(kDialogWidth, deskTop.size.x),
                  std::min(kDialogHeight, deskTop.size.y)),
        [places] { return takeSystemSnapshot(places); });
    ExecDialog(deskTop, std::move(dialog), nullptr, hcNoContext);
}

}  // namespace uisupport
