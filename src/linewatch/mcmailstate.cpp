#include "linewatch/mcmailstate.h"

#include <algorithm>
#include <utility>

#include "linewatch/fakescreen.h"
#include "linewatch/mcmailint.h"
#include "linewatch/sitepath.h"
#include "platform/file.h"
#include "platform/sitedir.h"

namespace linewatch {

namespace {

// File systems that keep times in whole (or two) seconds give a file rewritten
// within that time its old stamp; such a file is read again at the next look.
constexpr int64_t kSettleNs = 2'000'000'000;

std::optional<std::vector<uint8_t>> readScreenFile(const std::string& path) {
    platform::File file;
    if (!platform::openSiteFile(file, path, platform::OpenMode::Read)) return std::nullopt;
    std::vector<uint8_t> bytes(kScreenFileSize);
    const int64_t got = file.read(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (got < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

}  // namespace

std::string mcMailSleepName(int line) {
    return "MCMSLEEP." + std::to_string(line);
}

void McMailLineState::load(const LineSite& site, int line, int64_t nowNs) {
    sleeping_ = findLineFile(site.semaDir, mcMailSleepName(line), site.drives).has_value();
    active_ = true;
    if (sleeping_) {
        dropImage();
        text_.clear();
        return;
    }
    const std::optional<FoundFile> screen =
        findLineFile(site.mcmailScrDir, mcMailScreenFileName(line), site.drives);
    if (!screen) {
        active_ = false;
        dropImage();
    } else if (needsRead(screen->stat)) {
        std::optional<std::vector<uint8_t>> bytes = readScreenFile(screen->path);
        takeImage(screen->stat, std::move(bytes), platform::statFile(screen->path), nowNs);
    }
    if (image_.empty())
        text_ = ReadMcMailInt(line, site.mcmailDir, site.drives);
    else
        text_.clear();
}

bool McMailLineState::needsRead(const platform::FileStat& before) const {
    return stamp_ != Stamp{before.size, before.mtimeNs};
}

void McMailLineState::takeImage(const platform::FileStat& before,
                                std::optional<std::vector<uint8_t>> bytes,
                                const std::optional<platform::FileStat>& after, int64_t nowNs) {
    // A failed open or read keeps the image we have.
    if (bytes) {
        image_ = std::move(*bytes);
        image_.resize(std::min(image_.size(), kScreenFileSize));
    }
    // Keep the stamp only for a read the file did not change under, and not for a
    // file so fresh that another write could still leave its stamp as it is.
    const Stamp seen{before.size, before.mtimeNs};
    const int64_t age = nowNs - before.mtimeNs;
    const bool settled = age >= kSettleNs || age < -kSettleNs;
    if (after && Stamp{after->size, after->mtimeNs} == seen && settled)
        stamp_ = seen;
    else
        stamp_.reset();
}

void McMailLineState::dropImage() {
    image_.clear();
    // Without an image nothing stands for the stamp: a screen file that comes
    // (back) is read whatever its time.
    stamp_.reset();
}

}  // namespace linewatch
