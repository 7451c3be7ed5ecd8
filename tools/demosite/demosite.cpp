// Writes a small, complete sample site into a folder: the program with its
// LOGLENS.CFG, the mailer's and the BBS's directories and files for three lines, a
// compiled nodelist, a cost table and an outbound of two zones.
// With --live it keeps changing the line watcher's files of a written site, every
// few seconds, until it is stopped.
//
//   demosite <folder> <path of the loglens program>
//   demosite --live <folder>
//
// The BBS's directories are written as DOS paths in its files (C:\RA\...), mapped
// by a DOSDRIVE line of LOGLENS.CFG, as on a site that runs the DOS programs.

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "config/configra.h"
#include "demolive.h"
#include "demologs.h"
#include "demonodelist.h"
#include "demooutbound.h"
#include "demoscreen.h"
#include "demotimelog.h"
#include "linewatch/mcmailint.h"
#include "linewatch/useron.h"
#include "platform/file.h"
#include "platform/filesystem.h"

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
    platform::File file;
    if (!file.open(path, platform::OpenMode::Write) || !file.write(bytes)) {
        std::fprintf(stderr, "demosite: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string configFile(const std::string& root) {
    return crlfLines({
        "; LOGLENS configuration of the demo site",
        "SEMADIR    " + root + "mcmail/sema",
        "OUTBOUND   " + root + "out",
        "MCMLOG     " + root + "log/MCM$N.LOG",
        "RALOG      " + root + "log/RA$N.LOG",
        "MAXNODES   3",
        "IDLEDELAY  1",
        "FAKENODE   4",
        "MAINZONE   2",
        "PKTVIEWER  less",
        "DOSDRIVE   C: " + root + "c",
        "V7NLDIR    " + root + "nodelist",
        "V7NL       NODELIST 2 1",
        "COSTTABLE  " + root + "COSTTABLE.TXT",
        "[RALINEDIRS]",
        "C:\\RA\\LINE1",
        "C:\\RA\\LINE2",
        "C:\\RA\\LINE3",
        "[END]",
    });
}

// RemoteAccess's configuration record: only the semaphore directory matters here.
std::string configRa() {
    std::string record(config::kConfigRaRecordSize, '\0');
    const std::string semDir = "C:\\RA\\SEM\\";
    record[config::kRaSemDirOffset] = static_cast<char>(semDir.size());
    record.replace(config::kRaSemDirOffset + 1, semDir.size(), semDir);
    return record;
}

std::string userOn() {
    std::string file;
    for (int line = 1; line <= 10; ++line) {
        linewatch::UserOnRecord record;
        if (line == 2) {
            record.name = "Heinz Weber";
            record.alias = "Heinz";
            record.line = 2;
            record.baud = 14400;
            record.city = "Bochum";
            record.status = 2;  // reading messages
            record.calls = 417;
        }
        const auto bytes = record.encode();
        file.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return file;
}

std::string mcmailInt() {
    const std::array<std::pair<std::string, bool>, 10> texts = {{
        {"Waiting for call", false},
        {"Browsing", true},
        {"Sleeping until 06:00", false},
    }};
    std::string file;
    for (const auto& [text, marker] : texts) {
        const auto record = linewatch::buildMcMailIntRecord(text, marker);
        file.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return file;
}

bool installProgram(const std::string& program, const std::string& target) {
    platform::removeFile(target);
    return platform::copyFile(program, target);
}

constexpr auto kLiveStep = std::chrono::seconds(3);

[[noreturn]] void runLive(const demosite::SitePaths& site) {
    for (int step = 0;; ++step) {
        demosite::liveStep(site, step, demosite::clockText());
        std::this_thread::sleep_for(kLiveStep);
    }
}

std::string screenOf(int line, const char* status) {
    return demosite::mailerScreen({line, status, "14:05:00", 3});
}

int writeSite(const demosite::SitePaths& site, const std::string& program) {
    const std::string& root = site.root;
    const std::string& ra = site.ra;
    const std::string& sem = site.raSem;
    for (const std::string& dir :
         {root + "bin", site.mcmailSema, root + "out", root + "log", root + "nodelist", sem,
          ra + "LINE1", ra + "LINE2", ra + "LINE3"}) {
        if (!platform::makeDirectories(dir)) {
            std::fprintf(stderr, "demosite: cannot create %s\n", dir.c_str());
            return 1;
        }
    }
    const std::string& mcmail = site.mcmail;
    const bool ok = installProgram(program, root + "bin/loglens") &&
                    writeFile(root + "bin/LOGLENS.CFG", configFile(root)) &&
                    writeFile(ra + "CONFIG.RA", configRa()) &&
                    writeFile(ra + "USERON.BBS", userOn()) && writeFile(sem + "RABUSY.2", "") &&
                    writeFile(sem + "USERDOES.2", "Reading the Fido echo\r\n") &&
                    writeFile(mcmail + "MCMAIL.INT", mcmailInt()) &&
                    writeFile(mcmail + "MCMAIL1.SCR", screenOf(1, "Waiting for call")) &&
                    // Line 2's mailer has handed the line to the BBS and shows no
                    // screen, so that line's window shows the caller.
                    writeFile(mcmail + "MCMAIL3.SCR", screenOf(3, "Sleeping until 06:00")) &&
                    writeFile(site.mcmailSema + "MCMSLEEP.3", "") &&
                    writeFile(root + "COSTTABLE.TXT", demosite::costTable()) &&
                    demosite::writeNodelist(root + "nodelist/") && demosite::writeOutbound(root);
    if (!ok) return 1;
    const platform::LocalDateTime today = platform::localNow();
    for (int line = 1; line <= 3; ++line) {
        const std::string n = std::to_string(line);
        if (!writeFile(root + "log/MCM" + n + ".LOG", demosite::mailerLog(line)) ||
            !writeFile(root + "log/RA" + n + ".LOG", demosite::bbsLog(line)) ||
            !writeFile(ra + "LINE" + n + "/TIMELOG.BBS", demosite::timeLog(line, today)))
            return 1;
    }
    std::printf("MCM=%s\nRA=%s\n", mcmail.c_str(), ra.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--live") runLive(demosite::sitePaths(argv[2]));
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: demosite <folder> <path of the loglens program>\n"
                     "       demosite --live <folder>\n");
        return 2;
    }
    return writeSite(demosite::sitePaths(argv[1]), argv[2]);
}
