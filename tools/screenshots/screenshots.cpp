// Pictures of the monitor on the demo site, for the documentation: runs the
// application on a screen in memory, 80x25, types a script of keys and writes
// the screen as an SVG file at each of the script's marked points.
//
//   screenshots <demo site folder> <folder for the pictures>
//
// The mailer's and the BBS's directories come from the environment, as the demo
// site generator prints them; LOGLENS.CFG is read from the site's bin/.

#include <cstdio>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "app/startup.h"
#include "config/textutil.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "scriptbackend.h"
#include "svgscreen.h"
#include "tv/core/keys.h"

namespace {

using namespace screenshots;

// The key of a digit typed into an input line.
uint16_t digitKey(char digit) {
    const int scan = digit == '0' ? 0x0B : digit - '0' + 1;
    return static_cast<uint16_t>(scan << 8 | digit);
}

// Idle passes for a box or window to draw, and for the line windows' refresh,
// which comes each second (the demo's IDLEDELAY).
constexpr int kDraw = 2;
constexpr int kRefresh = 30;

// One part per picture: the keys that open it, the picture, the keys that close it.
std::deque<Step> demoScript() {
    std::deque<Step> script;
    auto then = [&script](std::initializer_list<Step> steps) {
        script.insert(script.end(), steps);
    };
    then({idle(kDraw), key(tv::kbF3), idle(kDraw), shot("calls")});
    // The second call, a mailer session, is longer than the first.
    then({key(tv::kbDown), key(tv::kbEnter), idle(kDraw), shot("call-lines"), key(tv::kbEsc),
          key(tv::kbEsc)});
    then({key(tv::kbAltF10), key(digitKey('1')), key(tv::kbEnter), idle(kRefresh),
          shot("line-mailer"), key(tv::kbAltF3)});
    then({key(tv::kbAltF10), key(digitKey('2')), key(tv::kbEnter), idle(kRefresh), shot("line-bbs"),
          key(tv::kbAltF3)});
    then({key(tv::kbCtrlF10), key(digitKey('2')), key(tv::kbEnter), idle(kDraw),
          shot("busy-per-hour"), key(tv::kbAltF3)});
    // The second zone is the site's own.
    then({key(tv::kbAltO), key(tv::kbDown), key(tv::kbEnter), idle(kDraw), shot("outbound"),
          key(tv::kbEsc), key(tv::kbEsc)});
    then({key(tv::kbAltX)});
    return script;
}

bool writeText(const std::string& path, const std::string& text) {
    platform::File file;
    return file.open(path, platform::OpenMode::Write) && file.write(text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots <demo site folder> <folder for the pictures>\n");
        return 2;
    }
    const std::string site = config::withSeparator(argv[1]);
    const std::string out = config::withSeparator(argv[2]);
    if (!platform::makeDirectories(out)) {
        std::fprintf(stderr, "screenshots: cannot create %s\n", out.c_str());
        return 1;
    }
    app::StartupOutcome outcome =
        app::prepareStartup({}, platform::getEnv, site + "bin/", platform::localNow());
    for (const std::string& line : outcome.out)
        std::printf("%s\n", line.c_str());
    for (const std::string& line : outcome.err)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (!outcome.site) return outcome.exitCode != 0 ? outcome.exitCode : 1;

    bool written = true;
    ScriptBackend backend(
        demoScript(), [&](const std::string& name, const tv::TScreenBuffer& screen) {
            const std::string path = out + name + ".svg";
            if (!writeText(path, screenToSvg(screen))) {
                std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
                written = false;
            }
        });
    const int code = app::runMonitor(backend, std::move(*outcome.site));
    if (!backend.finished()) {
        std::fprintf(stderr, "screenshots: the program ended before the script did\n");
        return 1;
    }
    return written ? code : 1;
}
