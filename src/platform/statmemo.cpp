/*
 * Remembers file statuses and small contents for as long as a StatMemo lives on the thread.
 * Constructing one makes it current and destroying it brings back the one before, so memos must
 * end in the reverse order of their making. Lookups use the current memo alone, and without one
 * they go straight to the system.
 */
#include "platform/statmemo.h"

#include "platform/file.h"
#include "platform/sitedir.h"

namespace platform {

namespace {
// The memo of this thread; the analysis threads never have one.
thread_local StatMemo* currentMemo = nullptr;
}  // namespace

// A nested memo starts empty and does not ask the outer one.
StatMemo::StatMemo() : outer_(currentMemo) {
    currentMemo = this;
}

StatMemo::~StatMemo() {
    currentMemo = outer_;
}

// A failure is remembered as well: the empty optional left by try_emplace makes later calls return
// false without asking the system again.
bool memoStat(const std::string& path, struct stat& st) {
    StatMemo* memo = currentMemo;
    if (memo == nullptr) return ::stat(path.c_str(), &st) == 0;
    const auto [it, added] = memo->stats_.try_emplace(path);
    if (added) {
        struct stat seen {};
        if (::stat(path.c_str(), &seen) == 0) it->second = seen;
    }
    if (!it->second) return false;
    st = *it->second;
    return true;
}

void forgetStat(const std::string& path) {
    if (StatMemo* memo = currentMemo) {
        memo->stats_.erase(path);
        memo->contents_.erase(path);
    }
}

std::optional<std::string> readSmallFile(const std::string& path, size_t limit) {
    return StatMemo::readSmall(path, limit, false);
}

std::optional<std::string> readSmallSiteFile(const std::string& path, size_t limit) {
    return StatMemo::readSmall(path, limit, true);
}

std::optional<std::string> StatMemo::readSmall(const std::string& path, size_t limit,
                                               bool siteFile) {
    auto read = [&]() -> std::optional<std::string> {
        File file;
        if (!(siteFile ? openSiteFile(file, path, OpenMode::Read)
                       : file.open(path, OpenMode::Read)))
            return std::nullopt;
        const int64_t size = file.size();
        if (size < 0 || static_cast<uint64_t>(size) > limit) return std::nullopt;
        std::string bytes(static_cast<size_t>(size), '\0');
        const int64_t n = file.read(bytes.data(), size);
        if (n < 0) return std::nullopt;
        // The read may give fewer bytes than size promised; the zeros left at the end are cut off.
        bytes.resize(static_cast<size_t>(n));
        return bytes;
    };
    StatMemo* memo = currentMemo;
    if (memo == nullptr) return read();
    const auto it = memo->contents_.find(path);
    if (it != memo->contents_.end()) {
        // The limit belongs to the call, not to the memo: 500 remembered bytes are refused to a
        // caller whose limit is 100.
        if (it->second && it->second->size() > limit) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> bytes = read();
    // Stored only after the read, because opening a file forgets what the memo held for it.
    memo->contents_[path] = bytes;
    return bytes;
}

}  // namespace platform
