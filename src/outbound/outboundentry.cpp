#include "outbound/outboundentry.h"

#include <string_view>

#include "platform/ascii.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"

namespace outbound {

namespace {

bool isMarkerLetter(char c) {
    return c == '-' || c == '$' || c == '&' || c == '#';
}

// The kinds of outbound files, told by their extension (dot and three characters).
bool isOutboundExtension(std::string_view ext) {
    // ext must have its four characters, which Make checks first. A marker letter or P after the
    // dot is enough, whatever follows: ".P01" passes.
    const std::string_view tail = ext.substr(2);
    return tail == "UT" || tail == "LO" || isMarkerLetter(ext[1]) || ext[1] == 'P' ||
           ext == ".REQ" || ext == ".BSY";
}

// The fields that follow from where the file lies and what it is called. Tossers and
// mailers on Linux write their names in lower case: the kind is read in any case.
void nameEntry(TOutboundEntry& e, const NodeAddress& address, std::string dir, std::string name) {
    const size_t dot = name.rfind('.');
    e.Address = address;
    e.BaseName = platform::upperAscii(std::string_view(name).substr(0, dot));
    e.Ext = dot == std::string::npos ? std::string() : platform::upperAscii(name.substr(dot));
    e.Flavour = e.Ext.size() > 1 ? e.Ext[1] : 0;
    e.IsPacket = e.Ext.size() == 4 && e.Ext.compare(2, 2, "UT") == 0;
    e.Dir = std::move(dir);
    e.Name = std::move(name);
}

}  // namespace

std::unique_ptr<TOutboundEntry> TOutboundEntry::navigation() {
    std::unique_ptr<TOutboundEntry> e(new TOutboundEntry());
    e->BaseName = "..";
    return e;
}

std::unique_ptr<TOutboundEntry> TOutboundEntry::make(const NodeAddress& address, std::string dir,
                                                     std::string name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot != 4) return nullptr;
    if (!isOutboundExtension(platform::upperAscii(std::string_view(name).substr(dot))))
        return nullptr;
    std::unique_ptr<TOutboundEntry> e(new TOutboundEntry());
    nameEntry(*e, address, std::move(dir), std::move(name));
    return e;
}

void renameEntry(TOutboundEntry& e, const NodeAddress& address, const platform::SiteDir& dir,
                 std::string name) {
    const auto st = dir.stat(name);
    nameEntry(e, address, dir.path(), std::move(name));
    e.listed.reset();
    if (st && (st->attributes & platform::faArchive) != 0) e.listed = FileIdentity::of(*st);
}

char DisplayFlavour(const TOutboundEntry& e) {
    // The normal letter depends on the kind: ".OUT" and ".FLO" show N, but ".FUT" keeps its F.
    if (e.IsPacket ? e.Flavour == 'O' : e.Flavour == 'F') return 'N';
    return e.Flavour;
}

bool IsMarkerFile(const TOutboundEntry& e) {
    return e.Ext.size() == 4 && (isMarkerLetter(e.Ext[1]) || e.Ext == ".BSY");
}

std::string StatusText(const TOutboundEntry& e) {
    if (e.isNavigation()) return std::string(6, ' ');
    // The line or try count as the file's name has it ("P0a": line 10).
    const std::string rest = e.Name.substr(e.Name.size() - 2);
    if (e.IsPacket) return std::string("Pkt  ") + DisplayFlavour(e);
    if (e.Ext == ".REQ") return "FReq  ";
    if (e.Ext == ".BSY") return "Busy  ";
    if (e.Ext == ".PLO") return "Poll  ";
    switch (e.Flavour) {
        case 'P':
            return "Pol:" + rest;  // the task poll's line number
        case '-':
            return "Try:" + rest;
        case '$':
            return "Overtr";
        case '&':
            return "Undial";
        case '#':
            return "Fail  ";
        default:
            return std::string("Att  ") + DisplayFlavour(e);
    }
}

}  // namespace outbound
