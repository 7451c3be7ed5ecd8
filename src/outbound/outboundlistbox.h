#pragma once
// The list of the Outbound Manager: the zone directories first, then the outbound
// files of one zone with their address, kind, size and date.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "outbound/address.h"
#include "outbound/addresstypeahead.h"
#include "outbound/outbounddir.h"
#include "outbound/zonelist.h"
#include "tv/controls/listviewer.h"

namespace tv {
class TProgram;
}

namespace outbound {

class TNodeInput;

// The size column: the number right-aligned in six, then the unit letter; above
// 1024 the number is divided by 1024 and the next letter of "bKMG" taken.
std::string sizeText(int64_t bytes);
// dd-Mon-yy of a packed DOS date; "???" for a month that does not exist.
std::string dateText(uint32_t packed);
// One row of a directory list ("*" for a marked entry, the address padded to 20,
// kind, size, date); sizes and dates are read from the disk on the first look.
std::string rowText(TOutboundEntry& e, const platform::DriveMap& driveMap);

class TOutboundListBox : public tv::TListBox {
  public:
    // Lists the zones of the site. The program receives the packet viewer's
    // broadcast; nodeInput asks for new addresses and knows where nodes are looked up.
    TOutboundListBox(const tv::TRect& bounds, tv::TScrollBar* vScrollBar, tv::TProgram& program,
                     OutboundSite site, TNodeInput& nodeInput);
    ~TOutboundListBox() override;

    // Home and End go to the ends of the list; in a directory, digits, ':', '/' and
    // '.' find the first entry of the address typed (see AddressTypeAhead).
    void handleEvent(tv::TEvent& event) override;
    // The files' keys are not the zones': the status line and F1 follow what is shown.
    uint16_t getHelpCtx() override;
    std::string getText(int item, int maxLen) override;
    // Opens a zone, goes back on "..", or shows a file entry's node information.
    void selectItem(int item) override;
    // Runs the packet viewer on the entry, then reads its size and date again.
    void ViewItem(int item);

    // Back to the zones; the directory's marked entries are offered for deletion
    // first, unless the program is ending (then nothing is asked or deleted).
    void leaveDirectory();

    bool ShowingFiles() const { return files_ != nullptr; }
    const TOutboundDir* files() const { return files_.get(); }
    const TZoneList& zones() const { return *Zones; }

    std::string CurrentDir;
    // The millisecond clock the type-ahead measures pauses with.
    std::function<int32_t()> clock;

  private:
    void openZone(int item);
    // Focuses the first entry of the address typed with c, if there is one.
    void typeAhead(char c);
    // The file entry at item, none for ".." or outside the list.
    TOutboundEntry* fileEntry(int item);
    void refresh();

    tv::TProgram& program_;
    OutboundSite site_;
    TNodeInput& nodeInput_;
    // Zones is a field of the historical TOutboundListBox and keeps its spelling; the
    // open directory has no field there (it is the list shown), so files_ is our own.
    std::unique_ptr<TZoneList> Zones;
    std::unique_ptr<TOutboundDir> files_;
    AddressTypeAhead typed_;
};

}  // namespace outbound
