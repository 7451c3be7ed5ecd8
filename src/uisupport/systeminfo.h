#pragma once
// The "System Information" dialog of the memory figure: host name, uptime, load, memory and
// the free space of the file systems the site's places are on, read again every second
// while it is open.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sysinfo.h"
#include "tv/core/view.h"
#include "tv/windows/desktop.h"
#include "uisupport/extdialog.h"

namespace uisupport {

// Everything the dialog shows, read in one go.
struct SystemSnapshot {
    platform::Reading<std::string> host;
    platform::Reading<int64_t> uptime;
    platform::Reading<platform::LoadAverage> load;
    platform::Reading<platform::MemoryFigures> memory;
    std::vector<platform::FileSystemUse> fileSystems;
};
using SnapshotSource = std::function<SystemSnapshot()>;

SystemSnapshot takeSystemSnapshot(const std::vector<platform::NamedPlace>& places,
                                  const std::string& procRoot = platform::kProcRoot);

// A file system with less free than this share is drawn in the error colour.
inline constexpr double kLowSpaceShare = 0.10;

struct InfoLine {
    std::string text;
    bool alarm = false;  // in the error colour: low on space, or not readable
};
// The rows for a view width columns wide; paths are shortened to fit.
std::vector<InfoLine> systemInformationLines(const SystemSnapshot& snapshot, int width);

// "512B", "1.5K", "12.3G", "123G": powers of 1024, one decimal below 100.
std::string formatSize(uint64_t bytes);
// "3 days, 04:12", "1 day, 00:00", "04:12" (hours and minutes).
std::string formatUptime(int64_t seconds);

class TSystemInfoView : public tv::TView {
  public:
    TSystemInfoView(const tv::TRect& bounds, SnapshotSource source);
    void draw() override;
    const tv::TPalette* getPalette() const override;
    // Reads everything again and draws it.
    void refresh();

  private:
    SnapshotSource source_;
    SystemSnapshot snapshot_;
};

class TSystemInfoDialog : public TExtDialog {
  public:
    TSystemInfoDialog(const tv::TRect& bounds, SnapshotSource source);
    // While no input comes, the figures are read again once a second.
    void getEvent(tv::TEvent& event) override;

    TSystemInfoView* info = nullptr;

  private:
    std::optional<uint32_t> readAt_;
};

// The dialog for the places (outbound, logs, BBS), modal on the desktop.
void showSystemInformation(tv::TDeskTop& deskTop, const std::vector<platform::NamedPlace>& places);

}  // namespace uisupport
