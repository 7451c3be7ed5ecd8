#pragma once
// What the fuzz targets share: the fuzzer's bytes as a stream to take the
// reader's parameters from, a check of an invariant, and a scratch directory for
// the readers that only read files.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/calendar.h"
#include "platform/clock.h"

namespace fuzz {

// Takes bytes from the front; past the end every value is 0.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    uint8_t byte() {
        if (rest_.empty()) return 0;
        const auto b = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    uint16_t word() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    std::string_view take(size_t count) {
        const std::string_view part = rest_.substr(0, count);
        rest_.remove_prefix(part.size());
        return part;
    }
    // The bytes up to the next sep (which is consumed), or all that is left.
    std::string_view upTo(char sep) {
        const size_t end = rest_.find(sep);
        const std::string_view part = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return part;
    }
    std::string_view rest() const { return rest_; }

    // A date and time the clock could give: days within their month, the
    // weekday matching the date.
    platform::LocalDateTime dateTime() {
        platform::LocalDateTime t;
        t.year = 1980 + byte() % 100;
        t.month = 1 + byte() % 12;
        t.day = 1 + byte() % platform::daysInMonth(t.year, t.month);
        t.hour = byte() % 24;
        t.minute = byte() % 60;
        t.second = byte() % 60;
        t.weekday = platform::weekdayOf(t.year, t.month, t.day);
        return t;
    }

  private:
    std::string_view rest_;
};

// A broken invariant is a finding like a crash.
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// A directory of this process under TMPDIR (or /tmp), removed when it ends.
class ScratchDir {
  public:
    ScratchDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/loglens-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) check(false, "a scratch directory is made");
        path_ = pattern + "/";
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Ends in "/".
    const std::string& path() const { return path_; }

    // Replaces name's content; gives the full path.
    std::string write(const std::string& name, std::string_view bytes) const {
        const std::string full = path_ + name;
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        check(out.good(), "the scratch file is written");
        return full;
    }

  private:
    std::string path_;
};

// The one scratch directory of the process.
inline const ScratchDir& scratch() {
    static const ScratchDir dir;
    return dir;
}

}  // namespace fuzz
