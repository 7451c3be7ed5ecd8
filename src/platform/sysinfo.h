#pragma once
// What a sysop checks of the machine: its name, how long it runs, its load, its memory and
// the free space of the file systems the site lives on. Each reader says what it could not
// read; the /proc files are read under a root that tests point elsewhere.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kProcRoot = "/proc";

// A value, or the sentence that says why there is none ("cannot read /proc/loadavg: No
// such file or directory").
template <class T>
struct Reading {
    std::optional<T> value;
    std::string failure;
};

struct LoadAverage {
    double one = 0, five = 0, fifteen = 0;  // runnable tasks over 1, 5 and 15 minutes
};

struct MemoryFigures {
    uint64_t total = 0;      // bytes
    uint64_t available = 0;  // MemAvailable: what programs may still take without swapping
};

struct SpaceFigures {
    uint64_t total = 0;      // bytes
    uint64_t available = 0;  // free to users other than root
    uint64_t device = 0;     // the file system, to tell two of them apart
};

Reading<std::string> readHostName();
// Seconds since the system started: the first number of <procRoot>/uptime.
Reading<int64_t> readUptime(const std::string& procRoot = kProcRoot);
// The three averages of <procRoot>/loadavg.
Reading<LoadAverage> readLoadAverage(const std::string& procRoot = kProcRoot);
// MemTotal and MemAvailable of <procRoot>/meminfo.
Reading<MemoryFigures> readMemory(const std::string& procRoot = kProcRoot);
// The file system that holds path (statvfs), and which one it is (stat).
Reading<SpaceFigures> readSpace(const std::string& path);

// A place of the site by what it holds ("Outbound", "Logs", "BBS") and its directory.
struct NamedPlace {
    std::string name;
    std::string path;
};
// One file system and the places on it, in the order given; or one place whose file system
// could not be read (failure set).
struct FileSystemUse {
    std::vector<std::string> names;  // each name once
    std::string path;                // the first place's
    Reading<SpaceFigures> space;
};
// The places grouped by their file system, in the order each first appears.
std::vector<FileSystemUse> fileSystemsOf(const std::vector<NamedPlace>& places);

}  // namespace platform
