// Writes a small, complete sample site into a folder: the program with its
// LOGLENS.CFG, the mailer's and the BBS's directories and files for three lines.
//
//   demosite <folder> <path of the loglens program>
//
// The BBS's directories are written as DOS paths in its files (C:\RA\...), mapped
// by a DOSDRIVE line of LOGLENS.CFG, as on a site that runs the DOS programs.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "config/configra.h"
#include "demologs.h"
#include "demotimelog.h"
#include "linewatch/fakescreen.h"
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

// A mailer status screen of 78 x 11 cells: a title bar and a few status rows.
std::string mailerScreen(int line, const std::string& status) {
    std::string image(linewatch::kScreenFileSize, '\0');
    auto put = [&](int row, const std::string& text, uint8_t attr) {
        for (int col = 0; col < linewatch::kScreenColumns; ++col) {
            const size_t at = static_cast<size_t>(row * linewatch::kScreenColumns + col) * 2;
            image[at] = col < static_cast<int>(text.size()) ? text[col] : ' ';
            image[at + 1] = static_cast<char>(attr);
        }
    };
    put(0, " McMail 1.00   Line " + std::to_string(line) + "   2:2448/2000.0   Ruhr Valley Point",
        0x1F);
    put(1, "", 0x17);
    put(2, " Status   : " + status, 0x1E);
    put(3, " Modem    : ZyXEL U-1496E+  19200 baud", 0x17);
    put(4, " Last call: 2:2448/2010  Sysop Heinz Weber  in 14:02:11", 0x17);
    put(5, " Mail     : 3 packets (12 KB) waiting for 2:2448/2010", 0x17);
    for (int row = 6; row < linewatch::kScreenRows - 1; ++row)
        put(row, "", 0x17);
    put(10, " F1 Help  Alt+P Poll  Alt+X Exit", 0x70);
    return image;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demosite <folder> <path of the loglens program>\n");
        return 2;
    }
    std::string root = argv[1];
    if (root.empty() || root.back() != '/') root += '/';
    const std::string ra = root + "c/RA/";
    const std::string sem = ra + "SEM/";
    for (const std::string& dir : {root + "bin", root + "mcmail/sema", root + "out", root + "log",
                                   sem, ra + "LINE1", ra + "LINE2", ra + "LINE3"}) {
        if (!platform::makeDirectories(dir)) {
            std::fprintf(stderr, "demosite: cannot create %s\n", dir.c_str());
            return 1;
        }
    }
    const std::string mcmail = root + "mcmail/";
    const bool ok = installProgram(argv[2], root + "bin/loglens") &&
                    writeFile(root + "bin/LOGLENS.CFG", configFile(root)) &&
                    writeFile(ra + "CONFIG.RA", configRa()) &&
                    writeFile(ra + "USERON.BBS", userOn()) && writeFile(sem + "RABUSY.2", "") &&
                    writeFile(sem + "USERDOES.2", "Reading the Fido echo\r\n") &&
                    writeFile(mcmail + "MCMAIL.INT", mcmailInt()) &&
                    writeFile(mcmail + "MCMAIL1.SCR", mailerScreen(1, "Waiting for call")) &&
                    writeFile(mcmail + "MCMAIL3.SCR", mailerScreen(3, "Sleeping until 06:00")) &&
                    writeFile(mcmail + "sema/MCMSLEEP.3", "");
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
