/*
 * Shows and drives one list with two states: while files_ is empty the rows are zones, and once a
 * zone is open they are its files, with ".." leading back. Drawing, selecting, help and the row
 * count branch on files_. Keys arrive in handleEvent, which collects address characters, acts on
 * the focused row or passes the event to TListBox. Actions that may alter the directory end in
 * refresh, so that the range fits the entries again before the list is drawn.
 */
#include "outbound/outboundlistbox.h"

#include "uisupport/helpcontexts.h"

#include <array>
#include <cstdio>

#include "outbound/actions.h"
#include "outbound/deletemarked.h"
#include "outbound/nodeinput.h"
#include "platform/clock.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"

namespace outbound {

using namespace tv;

namespace {

// Counts the column of the mark too, so 19 characters remain for the address.
constexpr size_t kAddressWidth = 20;
constexpr int64_t kUnitStep = 1024;

}  // namespace

std::string sizeText(int64_t bytes) {
    static constexpr std::string_view kUnits = "bKMG";
    size_t unit = 0;
    // The test is strictly greater and the division drops the rest: 1024 prints as 1024b, 1025 as
    // 1K, and 5000000 goes over 4882 to 4M. At G the loop stops whatever the number, as there is
    // no further letter.
    while (bytes > kUnitStep && unit + 1 < kUnits.size()) {
        bytes /= kUnitStep;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%6lld%c", static_cast<long long>(bytes), kUnits[unit]);
    return text;
}

std::string dateText(uint32_t packed) {
    static constexpr std::array<const char*, 13> kMonths = {
        "???", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const platform::LocalDateTime t = platform::unpackDosTime(packed);
    // A month outside 1 to 12 takes entry 0, so a damaged stamp cannot index past the table.
    const bool known = t.month >= 1 && t.month <= 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%s-%02d", t.day,
                  kMonths[known ? static_cast<size_t>(t.month) : 0], t.year % 100);
    return text;
}

// The entry is not constant because ComputeSize stores the size and the stamp in it; that call has
// to come before the two columns that read them.
std::string rowText(TOutboundEntry& e, const platform::DriveMap& driveMap) {
    if (e.isNavigation()) return " ..";
    std::string row = e.Marked ? "*" : " ";
    row += AddressText(e.Address);
    // Only short addresses are padded. A longer one is not cut and pushes the columns behind it to
    // the right.
    if (row.size() < kAddressWidth) row.resize(kAddressWidth, ' ');
    row += StatusText(e);
    row += ' ';
    ComputeSize(e, driveMap, false);  // one look at the file for both columns
    row += sizeText(e.ByteCount);
    row += "  ";
    row += dateText(e.FileStamp);
    return row;
}

// The initialisers run in the order of declaration: CurrentDir reads site before site_ takes it by
// move, and Zones is listed from site_ after that. Reordering these members in the class would
// break it.
TOutboundListBox::TOutboundListBox(const TRect& bounds, TScrollBar* vScrollBar, TProgram& program,
                                   OutboundSite site, TNodeInput& nodeInput)
    : TListBox(bounds, 1, vScrollBar),
      CurrentDir(site.base.empty() ? std::string() : site.base + "/"),
      clock(&platform::msCount),
      program_(program),
      site_(std::move(site)),
      nodeInput_(nodeInput),
      Zones(ListZones(site_)) {
    refresh();
}

TOutboundListBox::~TOutboundListBox() = default;

// Needed after entries are freed or the list is exchanged: with the old range, getText would ask
// for rows that no longer exist.
void TOutboundListBox::refresh() {
    setRange(static_cast<int>(files_ ? files_->count() : Zones->count()));
    drawView();
}

TOutboundEntry* TOutboundListBox::fileEntry(int item) {
    if (!files_ || item < 0 || static_cast<size_t>(item) >= files_->count()) return nullptr;
    TOutboundEntry& e = files_->at(static_cast<size_t>(item));
    return e.isNavigation() ? nullptr : &e;
}

// A row outside the range gives an empty text, and a negative maxLen means no limit.
std::string TOutboundListBox::getText(int item, int maxLen) {
    std::string text;
    if (item >= 0 && item < range) {
        const auto i = static_cast<size_t>(item);
        text = files_ ? rowText(files_->at(i), nodeInput_.sources().driveMap)
                      : "Outbound " + std::to_string(Zones->at(i).Zone);
    }
    if (maxLen >= 0 && text.size() > static_cast<size_t>(maxLen))
        text.resize(static_cast<size_t>(maxLen));
    return text;
}

void TOutboundListBox::handleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        const auto typedChar = static_cast<char>(event.keyDown.charCode());
        // Applies only inside a directory; in the zone list these characters go on as ordinary
        // keys.
        if (files_ && isAddressChar(typedChar)) {
            typeAhead(typedChar);
            clearEvent(event);
            return;
        }
        // Any other key ends the text typed so far.
        typed_.clear();
        const uint16_t key = event.keyDown.keyCode;
        // Null in the zone list and on "..". The file keys below then do nothing, but the event is
        // still cleared.
        TOutboundEntry* e = fileEntry(focused);
        switch (key) {
            // The ends of the whole list, not of the page: a zone may hold thousands.
            case kbHome:
                focusItemNum(0);
                break;
            case kbEnd:
                focusItemNum(range - 1);
                break;
            case kbEnter:
                if (focused < range) selectItem(focused);
                break;
            case kbCtrlEnter:
                if (e) ViewItem(focused);
                break;
            case kbDel:
                if (e) {
                    e->toggleMark();
                    drawView();
                }
                break;
            case kbCtrlDel:
                if (files_) {
                    DeleteMarked(program_, *files_, true);
                    refresh();
                }
                break;
            case kbAltC:
                if (e) {
                    // A true result takes the entry out of files_. The pointer e is dead from then
                    // on and must not be used again in this case.
                    if (ChangeFlavour(program_, site_, nodeInput_.sources(), *e)) files_->free(e);
                    refresh();
                }
                break;
            case kbAltR:
                if (e) {
                    if (ReaddressEntry(program_, site_, nodeInput_, *e)) files_->free(e);
                    refresh();
                }
                break;
            default:
                // Returns without clearing the event, so the base class decides whether the key
                // was used.
                TListBox::handleEvent(event);
                return;
        }
        clearEvent(event);
        return;
    }
    TListBox::handleEvent(event);
}

uint16_t TOutboundListBox::getHelpCtx() {
    return files_ ? uisupport::hcOutboundFiles : TListBox::getHelpCtx();
}

void TOutboundListBox::typeAhead(char c) {
    // The clock value goes in with the character so that the pause since the last one can be
    // measured. Without a match the focus stays where it is.
    if (const std::optional<size_t> row =
            firstAddressStartingWith(*files_, typed_.type(c, clock())))
        focusItemNum(static_cast<int>(*row));
}

void TOutboundListBox::selectItem(int item) {
    if (item < 0 || item >= range) return;
    if (!files_) {
        // The three cases are told apart by state: no directory open means a zone, an entry from
        // fileEntry means a file, and null within the range means "..".
        openZone(item);
    } else if (const TOutboundEntry* e = fileEntry(item)) {
        ShowNodeInfo(program_, nodeInput_.sources(), *e);
    } else {
        leaveDirectory();
    }
    TListBox::selectItem(item);
}

void TOutboundListBox::openZone(int item) {
    const TZoneEntry& zone = Zones->at(static_cast<size_t>(item));
    // Opened into a local first, so a failure returns with the zone list and its focus untouched.
    std::unique_ptr<TOutboundDir> list =
        TOutboundDir::Open(site_, zone.Path, nodeInput_.sources().driveMap);
    if (!list) return;
    CurrentDir = zone.Path + "/";
    files_ = std::move(list);
    focused = 0;
    topItem = 0;
    refresh();
}

void TOutboundListBox::leaveDirectory() {
    // Makes the call harmless in the zone list, so OpenOutboundManager can call it whatever was
    // shown last.
    if (!files_) return;
    // Read before files_ is reset, since it is needed to put the focus back on the zone just left.
    const int32_t zone = files_->Address.Zone;
    DeleteMarked(program_, *files_, false);
    files_.reset();
    focused = static_cast<int>(Zones->indexOfZone(zone));
    topItem = 0;
    refresh();
}

void TOutboundListBox::ViewItem(int item) {
    TOutboundEntry* e = fileEntry(item);
    if (!e) return;
    std::string path = e->EntryPath();
    // The receiver gets a pointer to the local path, which is valid only during this call.
    message(&program_, evBroadcast, uisupport::cmViewPkt, &path);
    // Passes true where rowText passes false, because the stored size and date may be out of date
    // after the viewer ran.
    ComputeSize(*e, nodeInput_.sources().driveMap, true);
    drawView();
}

}  // namespace outbound
