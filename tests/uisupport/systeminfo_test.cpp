// System Information: its texts, its colours and its refresh while open.

#include "uisupport/systeminfo.h"

#include <gtest/gtest.h>

#include "support/recording_program.h"
#include "support/screen.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/windows/desktop.h"

namespace uisupport {
namespace {

using namespace tv;
using platform::FileSystemUse;
using platform::SpaceFigures;

TEST(SystemInformation, FormatsSizesAndUptimes) {
    EXPECT_EQ(formatSize(0), "0B");
    EXPECT_EQ(formatSize(1023), "1023B");
    EXPECT_EQ(formatSize(1536), "1.5K");
    EXPECT_EQ(formatSize(1048575), "1024K");  // 1023.999K: never a misleading 1.0K
    EXPECT_EQ(formatSize(13207024435ull), "12.3G");
    EXPECT_EQ(formatSize(132070244352ull), "123G");
    EXPECT_EQ(formatSize(~0ull), "16.0E");
    EXPECT_EQ(formatUptime(59), "00:00");
    EXPECT_EQ(formatUptime(4 * 3600 + 12 * 60 + 9), "04:12");
    EXPECT_EQ(formatUptime(86400), "1 day, 00:00");
    EXPECT_EQ(formatUptime(3 * 86400 + 3599), "3 days, 00:59");
}

SystemSnapshot snapshot(int64_t uptime) {
    SystemSnapshot s;
    s.host.value = "fidobox";
    s.uptime.value = uptime;
    s.load.failure = "cannot read /proc/loadavg: No such file or directory";
    s.memory.value = platform::MemoryFigures{8ull << 30, 3ull << 29};
    s.fileSystems = {
        FileSystemUse{{"Outbound", "Logs"},
                      "/srv/fido/out",
                      {SpaceFigures{100ull << 30, 45ull << 30, 1}, {}}},
        FileSystemUse{{"BBS"}, "/srv/fido/ra/", {SpaceFigures{100ull << 30, 99ull << 27, 2}, {}}},
        FileSystemUse{
            {"Logs"}, "/gone/", {std::nullopt, "cannot read /gone/: No such file or directory"}},
    };
    return s;
}

TEST(SystemInformation, ShowsEachFigureAndMarksLowSpaceAndWhatCouldNotBeRead) {
    const std::vector<InfoLine> lines = systemInformationLines(snapshot(3 * 86400 + 754), 56);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Host       fidobox", false},
        {"Up         3 days, 00:12", false},
        {"Load       cannot read /proc/loadavg: No such file or directory", true},
        {"Memory     1.5G available of 8.0G", false},
        {"", false},
        {"Outbound, Logs 45.0G free of 100G (45%)", false},
        {"  /srv/fido/out", false},
        {"BBS        12.4G free of 100G (12%)", false},
        {"  /srv/fido/ra/", false},
        {"Logs: cannot read /gone/: No such file or directory", true},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i].first);
        EXPECT_EQ(lines[i].alarm, expected[i].second) << lines[i].text;
    }
    // Under a tenth free: the file system's rows in the error colour.
    SystemSnapshot low = snapshot(0);
    low.fileSystems[1].space.value->available = (10ull << 30) - 1;
    const std::vector<InfoLine> lowLines = systemInformationLines(low, 56);
    EXPECT_EQ(lowLines[7].text, "BBS        10.0G free of 100G (10%)");
    EXPECT_TRUE(lowLines[7].alarm);
    EXPECT_TRUE(lowLines[8].alarm);
}

TEST(SystemInformation, ReadsTheFiguresAgainEverySecondWhileOpen) {
    TMemoryBackend backend;
    RecordingProgram app(backend);
    int reads = 0;
    auto dialog = std::make_unique<TSystemInfoDialog>(TRect(10, 3, 70, 20), [&reads] {
        ++reads;
        SystemSnapshot s = snapshot(60 * reads);
        s.fileSystems[1].space.value->available = 1;  // low on space
        return s;
    });
    backend.pushIdle(30);  // an idle pass lasts 50 ms: 1.5 s
    backend.pushKey(kbEnter);
    std::unique_ptr<TView> view = std::move(dialog);
    EXPECT_EQ(app.deskTop()->execView(view), cmOK);
    EXPECT_EQ(reads, 2);
    ASSERT_FALSE(app.shots.empty());
    // The dialog's first row is screen row 4 (the menu bar above the desktop), its info
    // view starts on the next: the uptime is on screen row 6.
    const std::string first = app.shots.front().rows[6];
    const std::string last = app.shots.back().rows[6];
    EXPECT_NE(first.find("Up         00:01"), std::string::npos) << first;
    EXPECT_NE(last.find("Up         00:02"), std::string::npos) << last;
    // Screen row 7: the load it could not read, in the error colour; the host above it in
    // the dialog's text colour.
    const int column = 10 + 2;
    EXPECT_EQ(backend.cell(column, 7).attr, kErrorAttr);
    EXPECT_NE(backend.cell(column, 5).attr, kErrorAttr);
    EXPECT_EQ(backend.cell(column, 12).attr, kErrorAttr);  // the low BBS file system
}

// On a screen smaller than the box it shrinks to the desktop: every frame edge and the OK
// button in sight.
TEST(SystemInformation, FitsTheDesktopOfATinyScreen) {
    TMemoryBackend backend({40, 12});
    RecordingProgram app(backend);
    TRect shown;
    app.onShot = [&shown](TView& modal) { shown = modal.getBounds(); };
    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    showSystemInformation(*app.deskTop(), {{"Logs", "."}});
    const TRect desk = app.deskTop()->getExtent();
    EXPECT_TRUE(desk.contains(shown.a) && shown.b.x <= desk.b.x && shown.b.y <= desk.b.y)
        << shown.a.x << "," << shown.a.y << " " << shown.b.x << "," << shown.b.y;
    ASSERT_FALSE(app.shots.empty());
    EXPECT_TRUE(screenHas(app.shots.back().rows, "OK")) << "the button stays in sight";
}

}  // namespace
}  // namespace uisupport
