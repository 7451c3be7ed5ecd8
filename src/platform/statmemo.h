#pragma once
// A refresh of many views that look at the same few files asks the system for each
// file's status once. While a StatMemo lives on a thread, statFile and the look at
// a directory's listing on that thread answer from what was seen before in the same
// scope, and small files read through readSmallFile are read once. Opening a file
// forgets what was seen of it, so a status taken after a read is fresh.

#include <sys/stat.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace platform {

class StatMemo {
  public:
    StatMemo();
    ~StatMemo();
    StatMemo(const StatMemo&) = delete;
    StatMemo& operator=(const StatMemo&) = delete;

  private:
    friend bool memoStat(const std::string& path, struct stat& st);
    friend void forgetStat(const std::string& path);
    friend std::optional<std::string> readSmallFile(const std::string& path, size_t limit);
    friend std::optional<std::string> readSmallSiteFile(const std::string& path, size_t limit);
    // The one reader behind both.
    static std::optional<std::string> readSmall(const std::string& path, size_t limit,
                                                bool siteFile);

    StatMemo* outer_;
    std::map<std::string, std::optional<struct stat>> stats_;
    std::map<std::string, std::optional<std::string>> contents_;
};

// ::stat through the memo of this thread, when there is one.
bool memoStat(const std::string& path, struct stat& st);
// A file is about to change or to be read: what the memo saw of it is gone.
void forgetStat(const std::string& path);
// The whole file (found in any case) when it is a regular file of at most limit
// bytes; nothing otherwise. Read once per memo scope.
std::optional<std::string> readSmallFile(const std::string& path, size_t limit);
// The same for a file in a directory other programs write, opened as openSiteFile does.
std::optional<std::string> readSmallSiteFile(const std::string& path, size_t limit);

}  // namespace platform
