#pragma once
// One listed outbound file, or the navigation entry "..", and what the list shows
// of it: kind, flavour, size and date.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "outbound/nodeaddress.h"
#include "platform/filesystem.h"

namespace platform {
class DriveMap;
class SiteDir;
}  // namespace platform

namespace outbound {

// Which file a name stood for, and in what state: another file, or the same one
// written since, compares unequal.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileIdentity&) const = default;

    static FileIdentity of(const platform::FileStat& st) {
        return {st.device, st.inode, st.size, st.mtimeNs};
    }
};

class TOutboundEntry {
  public:
    // The navigation entry "..", with a cleared address.
    static std::unique_ptr<TOutboundEntry> navigation();
    // The file name as found in dir (ending in "/"), belonging to address; none when
    // the name is not one of an outbound file. The kind letters count in any case.
    static std::unique_ptr<TOutboundEntry> make(const NodeAddress& address, std::string dir,
                                                std::string name);

    bool isNavigation() const { return Ext.empty(); }
    // The file as the scan found it: every action reads, sizes or deletes this one,
    // whatever directory its address would name.
    std::string EntryPath() const { return Dir + Name; }
    void toggleMark() { Marked = !Marked; }

    char Flavour = 0;  // first letter of the extension
    bool IsPacket = false;
    std::string BaseName;  // upper case; ".." for the navigation entry
    std::string Ext;  // upper case, with its dot, four characters; empty for the navigation entry
    NodeAddress Address;
    int64_t ByteCount = 0;
    uint32_t FileStamp = 0;  // packed DOS date and time
    bool Marked = false;

    std::string Dir;   // where the file was found, ending in "/"
    std::string Name;  // its name as found
    // ByteCount and FileStamp hold what was read when the file looked like this.
    bool SizeComputed = false;
    int64_t seenSize = -1;
    int64_t seenMtimeNs = 0;
    // The file as it was when the entry was first shown: the one the user saw.
    std::optional<FileIdentity> listed;

  private:
    TOutboundEntry() = default;
};

// The entry now names the file name in dir of address (after a move); it stands for
// that file as it is now.
void renameEntry(TOutboundEntry& e, const NodeAddress& address, const platform::SiteDir& dir,
                 std::string name);

// The flavour letter to show: N for the normal flavour of packets (O) and flow files (F).
char DisplayFlavour(const TOutboundEntry& e);
// Busy flag or one of the mailer's status markers.
bool IsMarkerFile(const TOutboundEntry& e);
// The six-character kind column.
std::string StatusText(const TOutboundEntry& e);

// Fills ByteCount and FileStamp from the disk (and, the first time, notes the file
// as listed): a packet or marker by its own size,
// every other entry by the regular files its lines name (paths of DOS programs go
// through driveMap). A flow file is read again when forced or when it changed since
// it was last read. An entry whose file cannot be read keeps what it had.
void ComputeSize(TOutboundEntry& e, const platform::DriveMap& driveMap, bool force);
// The size and date to show, computed on the first look.
int64_t entrySize(TOutboundEntry& e, const platform::DriveMap& driveMap);
uint32_t entryDate(TOutboundEntry& e, const platform::DriveMap& driveMap);

}  // namespace outbound
