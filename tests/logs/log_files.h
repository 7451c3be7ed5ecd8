#pragma once
// Logs as logrotate and time leave them: compressed, and modified on a given day.

#include <gtest/gtest.h>
#include <sys/time.h>
#include <zlib.h>

#include <ctime>
#include <string>

namespace logtest {

inline void writeGzip(const std::string& path, const std::string& text) {
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, text.data(), static_cast<unsigned>(text.size())),
              static_cast<int>(text.size()));
    ASSERT_EQ(gzclose(out), Z_OK);
}

// Local noon of the day, as the file's modification time.
inline void setModified(const std::string& path, int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const timeval times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

}  // namespace logtest
