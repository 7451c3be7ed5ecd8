#pragma once
// What an analysis keeps of each log, so that the next one reads only the bytes appended
// since: the analyser where it stood behind the last line ended by CR LF, and the calls
// made before that.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logs/logentrycollection.h"
#include "logs/logformat.h"
#include "platform/clock.h"
#include "platform/filesystem.h"

namespace logs {

struct KeptLog {
    const LogFormat* format = nullptr;
    uint8_t fileIndex = 0;  // its calls name the log by it
    std::string name;
    platform::LocalDateTime today;  // dated-form calls took their year from it
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;      // the file's size when it was analysed
    int64_t mtimeNs = 0;   // and its modification time
    bool whole = false;    // compressed: resumeAt is its end, taken up only while unchanged
    int64_t resumeAt = 0;  // behind its last line ended by CR LF
    std::string block;     // the bytes up to kKeptBlock before resumeAt
    std::unique_ptr<LogMachine> machine;  // standing at resumeAt
    SortedRun run;                        // the calls made before resumeAt
    SortedRun tail;                       // those made behind it and at the end of the file
};

// How much of a log before the point where its analysis goes on must be unchanged.
constexpr int64_t kKeptBlock = 4096;

// The kept logs of one run of the program.
class AnalysisMemory {
  public:
    // The kept state of the log that the format's calls name by fileIndex, when it has the
    // same name and the file is still the one analysed then (same device and inode, now of
    // size bytes or more, its bytes before the point where the analysis goes on unchanged;
    // a compressed one of the same size and time) and today is the same day; forgotten
    // either way.
    std::unique_ptr<KeptLog> take(const LogFormat& format, uint8_t fileIndex,
                                  const std::string& name, const platform::FileStat& now,
                                  const platform::LocalDateTime& today, bool compressed = false);
    void keep(std::unique_ptr<KeptLog> log);
    // Forgets the log (it is missing or empty now).
    void forget(const LogFormat& format, uint8_t fileIndex);

    // The bytes of the file in [to - kKeptBlock, to) (from 0 at least); none when they
    // cannot all be read.
    static std::optional<std::string> blockBefore(const std::string& name, int64_t to);

    size_t size() const { return logs_.size(); }
    // Whether entries is the collection the last analysis with this memory filled, as it
    // left it (then the next brings it up to date in place).
    bool filled(const TLogEntryCollection& entries) const {
        return &entries == filled_ && entries.count() == filledCount_;
    }
    void setFilled(const TLogEntryCollection& entries) {
        filled_ = &entries;
        filledCount_ = entries.count();
    }

  private:
    std::vector<std::unique_ptr<KeptLog>> logs_;
    const TLogEntryCollection* filled_ = nullptr;  // only compared, never used
    size_t filledCount_ = 0;
};

}  // namespace logs
