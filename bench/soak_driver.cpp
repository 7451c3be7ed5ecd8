// soak_driver SITE SECONDS [INTERVAL_MS] [FAKE_NODE] [LOG_EVERY]: a busy site of ten lines
// for the soak run. Every interval (100 ms by default) it changes what the line watcher and
// the Outbound Manager read, as a running mailer, BBS and tosser change them: the mailer's
// screen file of every line (a counter in its first row, so a sampler sees each change),
// sleep marks, callers logging on and off (RABUSY, USERDOES, USERON.BBS) and flow files in
// the outbound. Every LOG_EVERY steps (1 by default; 0 never) it appends one more line to
// one of the logs. The fake node's line is left to the program. SITE is a demo site (see
// tools/demosite) whose LOGLENS.CFG names SITE/log/MCM$N.LOG and SITE/log/RA$N.LOG. Prints
// the steps it made and the calls it ended in the logs.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "demolive.h"
#include "demoscreen.h"
#include "linewatch/useron.h"
#include "platform/file.h"
#include "platform/filesystem.h"

namespace {

constexpr int kLines = 10;

// Set by SIGTERM and SIGINT: the driver ends its step and reports.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}
constexpr int kOutboundFiles = 8;

void writeFile(const std::string& path, const std::string& text, platform::OpenMode mode) {
    platform::File file;
    if (file.open(path, mode)) file.write(text);
}

// The mailer's screen with "Step <n>" over the start of its first row.
std::string screenImage(int line, int step, const std::string& clock) {
    std::string image = demosite::mailerScreen({line, "Waiting for call", clock, step});
    const std::string mark = "Step " + std::to_string(step) + " ";
    for (size_t i = 0; i < mark.size(); ++i) {
        image[i * 2] = mark[i];
        image[i * 2 + 1] = '\x1F';
    }
    return image;
}

// A caller on the line, or none.
void setCaller(const demosite::SitePaths& site, int line, bool on, int step) {
    if (!on) {
        demosite::setCaller(site, line, nullptr);
        return;
    }
    linewatch::UserOnRecord record;
    record.name = "Soak Caller " + std::to_string(line);
    record.line = static_cast<uint8_t>(line);
    record.baud = 33600;
    record.city = "Essen";
    record.status = 255;
    record.statusText = "Step " + std::to_string(step);
    record.calls = static_cast<uint16_t>(step);
    demosite::setCaller(site, line, &record, "Reading mail, step " + std::to_string(step) + "\r\n");
}

// One flow file of the main zone's outbound appears or goes away.
void changeOutbound(const demosite::SitePaths& site, int step) {
    static const char* const kExtensions[] = {"CLO", "FLO", "HLO", "OUT"};
    const int k = step % kOutboundFiles;
    char name[32];
    std::snprintf(name, sizeof name, "%04X%04X.%s", 2448, 2000 + k, kExtensions[k % 4]);
    const std::string path = site.root + "out/" + name;
    if ((step / kOutboundFiles) % 2 == 0) {
        writeFile(path, "^C:\\FIDO\\OUT\\" + std::to_string(step) + ".PKT\r\n",
                  platform::OpenMode::Write);
    } else {
        platform::removeFile(path);
    }
}

// The line-th line appended: one of a mail call or a BBS visit, in the time-only form of
// the odd nodes' logs. Returns whether it ended a call.
bool appendLog(const demosite::SitePaths& site, int line, const std::string& clock) {
    static const char* const kMail[] = {
        "~ %s  Serial: RING",
        "+ %s  Serial: CONNECT 33600/ARQ/V34/LAPM/V42BIS",
        "+ %s  Remote Aka: 2:240/1@fidonet",
        ": %s  Session complete, 30 seconds online",
        "+ %s  Hang up the line",
    };
    static const char* const kBbs[] = {
        "+ %s  Soak Caller on-line at 33600 BPS",
        ": %s  Downloaded FILE1.ZIP",
        "+ %s  User off-line",
    };
    const int node = 1 + 2 * ((line / 2) % (kLines / 2));  // 1, 3, 5, 7, 9
    const bool mail = line % 2 == 0;
    const int phase = line / kLines;
    const char* format = mail ? kMail[phase % 5] : kBbs[phase % 3];
    char text[128];
    std::snprintf(text, sizeof text, format, clock.c_str());
    const std::string log =
        site.root + "log/" + (mail ? "MCM" : "RA") + std::to_string(node) + ".LOG";
    writeFile(log, std::string(text) + "\r\n", platform::OpenMode::Append);
    return mail ? phase % 5 == 4 : phase % 3 == 2;
}

// One step; returns the calls it ended in the logs.
int tick(const demosite::SitePaths& site, int step, int fakeNode, int logEvery) {
    const std::string clock = demosite::clockText();
    for (int line = 1; line <= kLines; ++line) {
        if (line == fakeNode) continue;
        platform::replaceFile(site.mcmail + "MCMAIL" + std::to_string(line) + ".SCR",
                              screenImage(line, step, clock));
        const std::string sleepMark = site.mcmailSema + "MCMSLEEP." + std::to_string(line);
        // Each line at its own pace, so the changes do not come all at once.
        const int sleepPeriod = 20 + 3 * line, callerPeriod = 30 + 7 * line;
        if (step % sleepPeriod == 0) {
            if ((step / sleepPeriod) % 2 == 0) {
                writeFile(sleepMark, "", platform::OpenMode::Write);
            } else {
                platform::removeFile(sleepMark);
            }
        }
        if (step % callerPeriod == 0) setCaller(site, line, (step / callerPeriod) % 2 == 1, step);
    }
    changeOutbound(site, step);
    if (logEvery == 0 || step % logEvery != 0) return 0;
    return appendLog(site, step / logEvery, clock) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SITE SECONDS [INTERVAL_MS] [FAKE_NODE] [LOG_EVERY]\n",
                     argv[0]);
        return 2;
    }
    const demosite::SitePaths site = demosite::sitePaths(argv[1]);
    const auto duration = std::chrono::seconds(std::atoll(argv[2]));
    const auto interval = std::chrono::milliseconds(argc > 3 ? std::atoll(argv[3]) : 100);
    const int fakeNode = argc > 4 ? std::atoi(argv[4]) : 0;
    const int logEvery = argc > 5 ? std::max(0, std::atoi(argv[5])) : 1;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    int step = 0, calls = 0;
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    while (stopRequested == 0 && std::chrono::steady_clock::now() - start < duration) {
        calls += tick(site, step++, fakeNode, logEvery);
        next += interval;
        std::this_thread::sleep_until(next);
    }
    std::printf("%d steps %d calls\n", step, calls);
    return 0;
}
