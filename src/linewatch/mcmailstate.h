#pragma once
// The mailer's side of one line as its files show it: asleep (MCMSLEEP.<n> in the
// semaphore directory), its status screen (MCMAIL<n>.SCR), or neither, when the
// line's MCMAIL.INT text is all there is to show. The mailer rewrites these files
// at any moment, so a look is cheap (two stats) unless the screen file changed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "linewatch/linefile.h"
#include "linewatch/linesite.h"
#include "platform/filesystem.h"

namespace linewatch {

// "MCMSLEEP." + line.
std::string mcMailSleepName(int line);

class McMailLineState {
  public:
    // Looks at the line's files again. nowNs is the wall clock (as file times count).
    void load(const LineSite& site, int line, int64_t nowNs);

    bool sleeping() const { return sleeping_; }
    // Sleeping, or a screen file exists (even an empty one).
    bool active() const { return active_; }
    // At most the 1,716 bytes of a screen; empty when there is none to show.
    const std::vector<uint8_t>& image() const { return image_; }
    // The line's MCMAIL.INT text, read when the line is neither asleep nor shows an image.
    const std::string& text() const { return text_; }

    // The steps of load for a screen file found with the status before: whether
    // it must be read, and taking what the read gave (none: it failed) with the
    // status after it.
    bool needsRead(const platform::FileStat& before) const;
    void takeImage(const platform::FileStat& before, std::optional<std::vector<uint8_t>> bytes,
                   const std::optional<platform::FileStat>& after, int64_t nowNs);

  private:
    struct Stamp {
        int64_t size = 0;
        int64_t mtimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    void dropImage();

    bool sleeping_ = false;
    bool active_ = false;
    std::vector<uint8_t> image_;
    std::string text_;
    std::optional<Stamp> stamp_;  // of the screen file as last read completely
};

}  // namespace linewatch
