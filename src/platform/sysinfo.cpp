/*
 * Reads the host name, uptime, load, memory and disk space, each into a Reading that holds either
 * a value or the reason it is absent. The /proc readers share a path: readProcFile fetches the
 * text, a small parser picks out the numbers, and text of another shape becomes the failure made
 * by unreadable. They take the root of /proc as an argument, so another directory can stand in for
 * it. fileSystemsOf builds on readSpace to list places by the device they lie on.
 */
#include "platform/sysinfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/failure.h"

namespace platform {

namespace {

// /proc files are small; a read that fails is said with its reason.
template <class T>
std::optional<std::string> readProcFile(const std::string& path, Reading<T>& reading) {
    // O_NOCTTY keeps a terminal opened by this path from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reading.failure = cannot("read", path, errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    constexpr size_t kLimit = 1 << 20;  // none of them is near this; a FIFO would never end
    // The size is tested before each read, so short reads can take the text past the limit, but by
    // less than one buffer.
    while (text.size() < kLimit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reading.failure = cannot("read", path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

template <class T>
Reading<T> unreadable(const std::string& path) {
    return {std::nullopt, "cannot read " + path + ": not in the expected form"};
}

// The numbers at the start of text separated by blanks, at most count of them; a word that
// is no number ends them.
std::vector<double> leadingNumbers(std::string_view text, size_t count) {
    // For "0.15 0.10 0.05 1/234 5678" and a count of 3 the result is the three loads. For "12.5 x"
    // it is 12.5 alone, so callers must check how many they got.
    std::vector<double> numbers;
    size_t at = 0;
    while (numbers.size() < count) {
        // from_chars does not skip blanks by itself.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        double value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (error != std::errc() || end == text.data() + at) break;
        numbers.push_back(value);
        at = static_cast<size_t>(end - text.data());
    }
    return numbers;
}

// "MemTotal:  8048576 kB" in bytes.
std::optional<uint64_t> meminfoBytes(std::string_view text, std::string_view key) {
    // Goes line by line until the key is found. "MemTotal:  8048576 kB" gives 8048576 * 1024 =
    // 8241741824; the unit after the number is not looked at.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The colon must follow the key directly, or a key would also match a longer one that
        // begins with it.
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':')
            continue;
        line.remove_prefix(key.size() + 1);
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        uint64_t kilobytes = 0;
        const auto [rest, error] =
            std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // The last test keeps the multiplication below from wrapping round.
        if (error != std::errc() || rest == line.data() || kilobytes > UINT64_MAX / 1024)
            return std::nullopt;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

}  // namespace

Reading<std::string> readHostName() {
    // One byte more than is offered to gethostname stays zero, so the name is terminated even if
    // the call fills all it was given.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {std::nullopt, cannot("read", "the host name", errno)};
    return {std::string(name), {}};
}

Reading<int64_t> readUptime(const std::string& procRoot) {
    const std::string path = procRoot + "/uptime";
    Reading<int64_t> reading;
    const std::optional<std::string> text = readProcFile(path, reading);
    if (!text) return reading;
    const std::vector<double> numbers = leadingNumbers(*text, 1);
    // Written as !(x >= 0) so that NaN, which from_chars accepts, is refused too. The upper bound
    // refuses infinity and keeps the cast to int64_t in range.
    if (numbers.empty() || !(numbers[0] >= 0) || numbers[0] > 1e15)
        return unreadable<int64_t>(path);
    // The fraction is dropped: "12345.67 54321.00" gives 12345 seconds.
    reading.value = static_cast<int64_t>(numbers[0]);
    return reading;
}

Reading<LoadAverage> readLoadAverage(const std::string& procRoot) {
    const std::string path = procRoot + "/loadavg";
    Reading<LoadAverage> reading;
    const std::optional<std::string> text = readProcFile(path, reading);
    if (!text) return reading;
    const std::vector<double> n = leadingNumbers(*text, 3);
    if (n.size() < 3 || std::any_of(n.begin(), n.end(), [](double v) { return !(v >= 0); }))
        return unreadable<LoadAverage>(path);
    reading.value = LoadAverage{n[0], n[1], n[2]};
    return reading;
}

Reading<MemoryFigures> readMemory(const std::string& procRoot) {
    const std::string path = procRoot + "/meminfo";
    Reading<MemoryFigures> reading;
    const std::optional<std::string> text = readProcFile(path, reading);
    if (!text) return reading;
    const std::optional<uint64_t> total = meminfoBytes(*text, "MemTotal");
    const std::optional<uint64_t> available = meminfoBytes(*text, "MemAvailable");
    // Both figures are needed; one without the other counts as a wrong form.
    if (!total || !available) return unreadable<MemoryFigures>(path);
    reading.value = MemoryFigures{*total, *available};
    return reading;
}

Reading<SpaceFigures> readSpace(const std::string& path) {
    // A path with a NUL byte names nothing.
    if (path.find('\0') != std::string::npos) return {std::nullopt, cannot("read", path, ENOENT)};
    struct statvfs fs {};
    struct stat st {};
    // The second call runs only if the first succeeded, so errno belongs to the one that failed.
    // stat is there for the device number, by which fileSystemsOf groups.
    if (::statvfs(path.c_str(), &fs) != 0 || ::stat(path.c_str(), &st) != 0)
        return {std::nullopt, cannot("read", path, errno)};
    // Block counts are in units of f_frsize, with f_bsize used where that is zero: 1000 blocks of
    // 4096 make 4096000 bytes. f_bavail counts what an unprivileged user may still take.
    const uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
    return {
        SpaceFigures{static_cast<uint64_t>(fs.f_blocks) * unit,
                     static_cast<uint64_t>(fs.f_bavail) * unit, static_cast<uint64_t>(st.st_dev)},
        {}};
}

// Keeps the order in which the devices first appear, with the path and figures of the first place
// on each. If "a" and "c" lie on device 1 and "b" on device 2, the result is {a, c} and {b}.
std::vector<FileSystemUse> fileSystemsOf(const std::vector<NamedPlace>& places) {
    std::vector<FileSystemUse> uses;
    for (const NamedPlace& place : places) {
        Reading<SpaceFigures> space = readSpace(place.path);
        auto same = std::find_if(uses.begin(), uses.end(), [&](const FileSystemUse& use) {
            // A place that could not be read matches nothing, so it gets an entry of its own and
            // its failure is kept.
            return space.value && use.space.value && use.space.value->device == space.value->device;
        });
        if (same == uses.end()) {
            uses.push_back({{place.name}, place.path, std::move(space)});
        } else if (std::find(same->names.begin(), same->names.end(), place.name) ==
                   same->names.end()) {
            // Reached only for a name not yet listed, so a place given twice under one name
            // appears once.
            same->names.push_back(place.name);
        }
    }
    return uses;
}

}  // namespace platform
