#pragma once
// A small site for the mailer's side of a line: screen, semaphore and mailer
// directories in a temporary directory, with file times that tests set.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "linewatch/linesite.h"
#include "support/temp_dir.h"

namespace linewatch {

// A fixed wall clock, well after any file time the tests set.
inline constexpr int64_t kNowNs = 1'700'000'000'000'000'000;
inline constexpr int64_t kSecondNs = 1'000'000'000;

struct McMailTestSite {
    TempDir dir;
    LineSite site;

    McMailTestSite() {
        for (const char* sub : {"mcmail", "scr", "sem"})
            std::filesystem::create_directories(dir / sub);
        site.mcmailDir = dir / "mcmail/";
        site.mcmailScrDir = dir / "scr/";
        site.semaDir = dir / "sem/";
    }

    std::string scr(const std::string& name) const { return dir / ("scr/" + name); }
    std::string sem(const std::string& name) const { return dir / ("sem/" + name); }
    bool semExists(const std::string& name) const { return std::filesystem::exists(sem(name)); }

    // Writes a file and dates it mtimeNs.
    static void writeAt(const std::string& path, const std::string& content, int64_t mtimeNs) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        setTime(path, mtimeNs);
    }
    static void setTime(const std::string& path, int64_t mtimeNs) {
        const timespec times[2] = {
            {0, UTIME_OMIT},
            {static_cast<time_t>(mtimeNs / kSecondNs), static_cast<long>(mtimeNs % kSecondNs)}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
};

// A screen image whose every cell differs from its neighbours: cell i holds the
// character 'A' + i % 26 and the attribute i % 256.
inline std::string patternImage(size_t bytes) {
    std::string image(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i)
        image[i] = static_cast<char>(i % 2 == 0 ? 'A' + (i / 2) % 26 : (i / 2) % 256);
    return image;
}

}  // namespace linewatch
