#include "outbound/outboundentry.h"

#include <string_view>

#include "config/textutil.h"

namespace outbound {

namespace {

bool isMarkerLetter(char c) {
    return c == '-' || c == '$' || c == '&' || c == '#';
}

// The kinds of outbound files, told by their extension (dot and three characters).
bool isOutboundExtension(std::string_view ext) {
    const std::string_view tail = ext.substr(2);
    return tail == "UT" || tail == "LO" || isMarkerLetter(ext[1]) || ext[1] == 'P' ||
           ext == ".REQ" || ext == ".BSY";
}

}  // namespace

std::unique_ptr<TOutboundEntry> TOutboundEntry::navigation() {
    std::unique_ptr<TOutboundEntry> e(new TOutboundEntry());
    e->BaseName = "..";
    return e;
}

std::unique_ptr<TOutboundEntry> TOutboundEntry::Make(const NodeAddress& address, std::string dir,
                                                     std::string name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot != 4) return nullptr;
    const std::string ext = name.substr(dot);
    if (!isOutboundExtension(ext)) return nullptr;
    std::unique_ptr<TOutboundEntry> e(new TOutboundEntry());
    e->Flavour = ext[1];
    e->IsPacket = ext.compare(2, 2, "UT") == 0;
    e->BaseName = config::upperAscii(name.substr(0, dot));
    e->Ext = ext;
    e->Address = address;
    e->Dir = std::move(dir);
    e->Name = std::move(name);
    return e;
}

char DisplayFlavour(const TOutboundEntry& e) {
    if (e.IsPacket ? e.Flavour == 'O' : e.Flavour == 'F') return 'N';
    return e.Flavour;
}

bool IsMarkerFile(const TOutboundEntry& e) {
    return e.Ext.size() == 4 && (isMarkerLetter(e.Ext[1]) || e.Ext == ".BSY");
}

std::string StatusText(const TOutboundEntry& e) {
    if (e.isNavigation()) return std::string(6, ' ');
    const std::string rest = e.Ext.substr(2);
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
