/*
 * Holds the state each log's last analysis left and decides whether it may be resumed. A state
 * moves in through keep() and out through take(), which removes it from the list before checking
 * it, so a refused one is destroyed and the caller gets null. For plain logs the check rereads the
 * bytes before resumeAt with blockBefore().
 */
#include "logs/keptlogs.h"

#include <algorithm>

#include "fileio/untypedfile.h"

namespace logs {

namespace {

bool sameDay(const platform::LocalDateTime& a, const platform::LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

std::unique_ptr<KeptLog> AnalysisMemory::take(const LogFormat& format, uint8_t fileIndex,
                                              const std::string& name,
                                              const platform::FileStat& now,
                                              const platform::LocalDateTime& today,
                                              bool compressed) {
    const auto it = std::find_if(logs_.begin(), logs_.end(), [&](const auto& k) {
        return k->format == &format && k->fileIndex == fileIndex;
    });
    if (it == logs_.end()) return nullptr;
    std::unique_ptr<KeptLog> kept = std::move(*it);
    logs_.erase(it);
    if (kept->name != name || !sameDay(kept->today, today) || kept->device != now.device ||
        kept->inode != now.inode || now.size < kept->size || kept->whole != compressed)
        return nullptr;
    // A plain log may have grown, so only the block before resumeAt is compared; a failed read
    // gives nullopt, which differs from every stored string and so refuses the state too.
    if (compressed) {
        if (now.size != kept->size || now.mtimeNs != kept->mtimeNs) return nullptr;
    } else if (blockBefore(name, kept->resumeAt) != kept->block) {
        return nullptr;
    }
    return kept;
}

void AnalysisMemory::keep(std::unique_ptr<KeptLog> log) {
    // Keeps format and index unique, as take() stops at the first match.
    forget(*log->format, log->fileIndex);
    logs_.push_back(std::move(log));
}

void AnalysisMemory::forget(const LogFormat& format, uint8_t fileIndex) {
    std::erase_if(logs_,
                  [&](const auto& k) { return k->format == &format && k->fileIndex == fileIndex; });
}

std::optional<std::string> AnalysisMemory::blockBefore(const std::string& name, int64_t to) {
    // With to = 10000 the block is 5904..10000, with to = 100 it is 0..100.
    const int64_t from = std::max<int64_t>(0, to - kKeptBlock);
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenRead(file, name) || !file.seek(from)) return std::nullopt;
    std::string block(static_cast<size_t>(to - from), '\0');
    if (file.read(block.data(), to - from) != to - from) return std::nullopt;
    return block;
}

}  // namespace logs
