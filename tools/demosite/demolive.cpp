#include "demolive.h"

#include <ctime>

#include "demoscreen.h"
#include "linewatch/useron.h"
#include "platform/file.h"
#include "platform/filesystem.h"

namespace demosite {

namespace {

constexpr int kCallerLine = 1;
constexpr int kSleepingLine = 3;

// Empty text is passed where the file's presence is the signal. A failed open is ignored.
void writeFlag(const std::string& path, const std::string& text) {
    platform::File file;
    if (file.open(path, platform::OpenMode::Write)) file.write(text);
}

void setDemoCaller(const SitePaths& site, bool on) {
    if (!on) {
        setCaller(site, kCallerLine, nullptr);
        return;
    }
    linewatch::UserOnRecord record;
    record.name = "Ute Kranz";
    record.line = kCallerLine;
    record.baud = 28800;
    record.city = "Essen";
    record.status = 255;
    record.statusText = "Downloads";
    record.calls = 88;
    setCaller(site, kCallerLine, &record, "Downloading NODELIST.Z97\r\n");
}

}  // namespace

void setCaller(const SitePaths& site, int line, const linewatch::UserOnRecord* caller,
               const std::string& doing) {
    const std::string n = std::to_string(line);
    // A reader that sees RABUSY should find the record and USERDOES in place, so the flag
    // disappears before they are changed and appears after both are written.
    if (caller == nullptr) platform::removeFile(site.raSem + "RABUSY." + n);  // the flag first
    // Logging off does not delete the record: a default one is encoded and written for the line.
    const auto bytes = (caller != nullptr ? *caller : linewatch::UserOnRecord{}).encode();
    linewatch::writeUserOnRecord(site.ra, line, bytes, nullptr);
    if (caller != nullptr) {
        writeFlag(site.raSem + "USERDOES." + n, doing);
        writeFlag(site.raSem + "RABUSY." + n, "");  // the flag comes last
    } else {
        platform::removeFile(site.raSem + "USERDOES." + n);
    }
}

SitePaths sitePaths(std::string root) {
    // The paths below are plain concatenations and need the slash; an empty root becomes "/".
    if (root.empty() || root.back() != '/') root += '/';
    SitePaths site;
    site.root = root;
    site.mcmail = root + "mcmail/";
    site.mcmailSema = site.mcmail + "sema/";
    site.ra = root + "c/RA/";
    site.raSem = site.ra + "SEM/";
    return site;
}

void liveStep(const SitePaths& site, int step, const std::string& clock) {
    static const char* const kStatus[] = {"Waiting for call", "Dialling 2:2448/2010",
                                          "EMSI session with 2:2448/2010"};
    const bool caller = step % 8 >= 4;
    const bool asleep = step % 10 < 5;
    platform::replaceFile(
        site.mcmail + "MCMAIL1.SCR",
        mailerScreen({kCallerLine, caller ? "BBS caller" : kStatus[step % 3], clock, step}));
    setDemoCaller(site, caller);

    const std::string sleepMark = site.mcmailSema + "MCMSLEEP." + std::to_string(kSleepingLine);
    if (asleep) {
        writeFlag(sleepMark, "");
    } else {
        platform::removeFile(sleepMark);
    }
    platform::replaceFile(
        site.mcmail + "MCMAIL3.SCR",
        mailerScreen(
            {kSleepingLine, asleep ? "Sleeping until 06:00" : "Waiting for call", clock, 0}));
}

std::string clockText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // "hh:mm:ss" needs 9 bytes with its terminator.
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

}  // namespace demosite
