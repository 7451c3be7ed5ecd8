/*
 * Converts addresses to text and to outbound file and directory names, and back. Names are built
 * from zero-padded hexadecimal by hexText and read by hexValue, and the numbers read are cut to 16
 * bits. Letter case follows either a model name (inCaseOf) or the last component of the site's
 * base (inSiteCase). OutboundDir only works out a path; openOutboundDir enters one, and both start
 * from the base as baseOf spells it.
 */
#include "outbound/address.h"

#include <algorithm>
#include <cerrno>

#include "config/settings.h"
#include "platform/ascii.h"
#include "platform/failure.h"
#include "platform/filesystem.h"
#include "uisupport/numbers.h"

namespace outbound {

namespace {

// Keeps the value modulo 65536: 65537 becomes 1 and -1 becomes 65535.
uint16_t low16(int32_t value) {
    return static_cast<uint16_t>(value);
}

uint16_t numberOf(std::string_view text) {
    return low16(uisupport::StrToInt(text));
}

// The base as spelled on disk, without a trailing separator.
std::string baseOf(const OutboundSite& site) {
    std::string base = platform::resolveExisting(site.base);
    // The size check keeps a base of "/" from shrinking to an empty string.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

}  // namespace

std::string hexText(uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(static_cast<size_t>(digits), '0');
    // Filled from the right, so surplus high digits drop out: 0x1234 in three digits gives "234".
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return text;
}

// A failed parse and a real zero look the same to the caller: "zzzz" and "0000" both give 0.
uint32_t hexValue(std::string_view text) {
    // The number syntax's "$" form: hexadecimal digits only, 32 bits at most.
    return static_cast<uint32_t>(uisupport::parseInt("$" + std::string(text)).value_or(0));
}

std::string AddressText(const NodeAddress& a) {
    return std::to_string(a.Zone) + ":" + std::to_string(a.Net) + "/" + std::to_string(a.Node) +
           "." + std::to_string(a.Point);
}

// Parts are cut off from the left: zone up to the colon, net up to the slash, then node and point.
// With main zone 2, "23/45" gives zone 2, net 23, node 45. A net or point that was not typed keeps
// the default of NodeAddress.
NodeAddress ParseAddress(std::string_view text, int32_t mainZone) {
    NodeAddress a;
    if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        a.Zone = numberOf(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    } else {
        a.Zone = low16(mainZone);
    }
    if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
        a.Net = numberOf(text.substr(0, slash));
        text.remove_prefix(slash + 1);
    }
    if (const size_t dot = text.find('.'); dot != std::string_view::npos) {
        a.Node = numberOf(text.substr(0, dot));
        a.Point = numberOf(text.substr(dot + 1));
    } else {
        a.Node = numberOf(text);
    }
    return a;
}

bool SameAddress(const NodeAddress& a, const NodeAddress& b) {
    return CompareAddress(a, b) == 0;
}

// Compares numbers, not text, so 2:5/1 comes before 2:10/1. BusyFlags::take relies on this order.
int CompareAddress(const NodeAddress& a, const NodeAddress& b) {
    const uint16_t left[] = {a.Zone, a.Net, a.Node, a.Point};
    const uint16_t right[] = {b.Zone, b.Net, b.Node, b.Point};
    for (size_t i = 0; i < 4; ++i) {
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

namespace {

enum class LetterCase { none, lower, upper, mixed };

// Digits and punctuation count for neither case: "139c0002" is lower, "00170002" is none.
LetterCase caseOf(std::string_view text) {
    bool lower = false, upper = false;
    for (const char c : text) {
        lower = lower || (c >= 'a' && c <= 'z');
        upper = upper || (c >= 'A' && c <= 'Z');
    }
    // Unequal means exactly one case was seen; equal means both (mixed) or neither (none).
    if (lower != upper) return lower ? LetterCase::lower : LetterCase::upper;
    return lower ? LetterCase::mixed : LetterCase::none;
}

std::string inCase(LetterCase wanted, std::string_view text) {
    switch (wanted) {
        case LetterCase::lower:
            return platform::lowerAscii(text);
        case LetterCase::upper:
            return platform::upperAscii(text);
        // A model without letters, or with both cases, gives no guidance, so the text stays as
        // built.
        case LetterCase::none:
        case LetterCase::mixed:
            break;
    }
    return std::string(text);
}

}  // namespace

std::string inCaseOf(std::string_view model, std::string_view name) {
    // Without a dot rfind gives npos; min turns that into the length, so the extension is empty
    // and substr does not throw.
    const size_t modelDot = std::min(model.rfind('.'), model.size());
    const size_t dot = std::min(name.rfind('.'), name.size());
    return inCase(caseOf(model.substr(0, modelDot)), name.substr(0, dot)) +
           inCase(caseOf(model.substr(modelDot)), name.substr(dot));
}

std::string inSiteCase(const OutboundSite& site, std::string_view name) {
    const std::string base = platform::fileNameOf(baseOf(site));
    return caseOf(base) == LetterCase::lower ? platform::lowerAscii(name) : std::string(name);
}

std::string FlowBaseName(const NodeAddress& a) {
    // A point's files lie in a directory already named after net and node, so the point alone is
    // enough: point 5 gives "00000005".
    if (a.Point > 0) return hexText(a.Point, 8);
    return hexText(a.Net, 4) + hexText(a.Node, 4);
}

uint16_t ZoneOfDir(std::string_view path, int32_t mainZone) {
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    const std::string name = platform::fileNameOf(path);
    // The dot must be fourth from the end with something before it: "outb.01f" gives zone 31,
    // while "outb" falls through to the main zone.
    if (name.size() > 3 && name[name.size() - 4] == '.')
        return static_cast<uint16_t>(hexValue(std::string_view(name).substr(name.size() - 3)));
    return low16(mainZone);
}

void NetNodeOfName(std::string_view name, NodeAddress& a) {
    a.Net = static_cast<uint16_t>(hexValue(name.substr(0, 4)));
    // min keeps substr in range for a name under four characters, whose node becomes 0. "0017002d"
    // gives net 23 and node 45.
    a.Node = static_cast<uint16_t>(hexValue(name.substr(std::min<size_t>(name.size(), 4), 4)));
}

uint16_t PointOfName(std::string_view name) {
    return static_cast<uint16_t>(hexValue(name));
}

OutboundSite outboundSiteOf(const config::Settings& settings) {
    return {settings.outbound, settings.mainZone};
}

std::optional<platform::SiteDir> openOutboundDir(const OutboundSite& site, const std::string& dir,
                                                 std::vector<std::string>* made) {
    if (site.base.empty()) {
        // Callers read errno for their message, so each early return sets it.
        errno = ENOENT;
        return std::nullopt;
    }
    const std::string base = baseOf(site);
    const std::string parent = platform::directoryOf(base);
    const std::string path = platform::resolveExisting(dir);
    if (path.compare(0, parent.size(), parent) != 0) {
        errno = EXDEV;  // not in the outbound
        return std::nullopt;
    }
    // For base "/mail/outb" and "/mail/outb.002/0017002d.pnt", this is "outb.002/0017002d.pnt" and
    // first is "outb.002".
    const std::string_view below = std::string_view(path).substr(parent.size());
    const std::string_view first = below.substr(0, below.find('/'));
    // The base is the sysop's, links and all; every name after it is the mailers'.
    if (first == platform::fileNameOf(base))
        return platform::SiteDir::open(base, below.substr(first.size()), made);
    // A zone directory is opened from the parent, so its own name is among those SiteDir checks.
    return platform::SiteDir::open(parent, below, made);
}

OutboundPath OutboundDir(const OutboundSite& site, const NodeAddress& a) {
    if (site.base.empty())
        return {{}, OutboundFailure::noOutbound, "no outbound directory is set (OUTBOUND)"};
    const std::string base = baseOf(site);
    if (!platform::isDirectory(base))
        return {
            {}, OutboundFailure::missingBase, platform::cannot("open the outbound", base, ENOENT)};
    std::string dir = base + "/";
    // Other zones lie beside the base, not in it: "/mail/outb" and zone 2 give "/mail/outb.002/".
    // The main zone is cut to 16 bits to match a.Zone.
    if (a.Zone != low16(site.mainZone))
        dir = base + inSiteCase(site, "." + platform::upperAscii(hexText(a.Zone, 3))) + "/";
    // Point 0 is passed so that FlowBaseName yields the net and node form. Upper case comes first
    // because inSiteCase only ever lowers.
    if (a.Point != 0)
        dir += inSiteCase(site,
                          platform::upperAscii(FlowBaseName({a.Zone, a.Net, a.Node, 0})) + ".PNT") +
               "/";
    // An existing zone or point directory counts in any case of its name.
    std::string spelled = platform::resolveExisting(dir);
    // Restores the closing slash if resolving dropped it, since callers append file names
    // directly.
    if (spelled.back() != '/') spelled += '/';
    return {spelled, OutboundFailure::none, {}};
}

}  // namespace outbound
