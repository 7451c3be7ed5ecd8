#pragma once
// A small site for the BBS side of a line: the BBS directory with USERON.BBS and its
// semaphore directory with the per-line flags and texts.

#include <filesystem>
#include <string>

#include "linewatch/linesite.h"
#include "linewatch/useron.h"
#include "support/temp_dir.h"

namespace linewatch {

struct RaTestSite {
    TempDir dir;

    RaTestSite() {
        std::filesystem::create_directories(dir / "ra");
        std::filesystem::create_directories(dir / "sem");
    }

    LineSite site(uint16_t fakeNode = 0) const {
        LineSite s;
        s.raDir = dir / "ra/";
        s.raSemDir = dir / "sem/";
        s.fakeNode = fakeNode;
        return s;
    }

    static std::string bytesOf(const UserOnRecord& r) {
        const auto bytes = r.encode();
        return std::string(bytes.begin(), bytes.end());
    }
    // USERON.BBS with records for lines 1 .. lines, line n's caller named "Caller n".
    void writeUserOn(int lines) const {
        std::string file;
        for (int n = 1; n <= lines; ++n)
            file += bytesOf(caller(n));
        dir.write("ra/USERON.BBS", file);
    }
    static UserOnRecord caller(int n) {
        UserOnRecord r;
        r.name = "Caller " + std::to_string(n);
        r.alias = "Alias " + std::to_string(n);
        r.line = static_cast<uint8_t>(n);
        r.baud = 28800;
        r.city = "City " + std::to_string(n);
        r.calls = static_cast<uint16_t>(100 + n);
        return r;
    }
    // A caller on the line: busy flag and USERON.BBS with its record.
    void callerOn(int line) const {
        writeUserOn(line);
        sem("RABUSY." + std::to_string(line), "");
    }

    std::string sem(const std::string& name) const { return dir / ("sem/" + name); }
    void sem(const std::string& name, const std::string& content) const {
        dir.write("sem/" + name, content);
    }
    bool semExists(const std::string& name) const { return std::filesystem::exists(sem(name)); }
};

}  // namespace linewatch
