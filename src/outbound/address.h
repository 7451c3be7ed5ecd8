#pragma once
// FidoNet addresses: their text forms and the BinkleyTerm-style outbound names
// derived from them, and the reverse rules that read an address back from a name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outbound/nodeaddress.h"
#include "platform/sitedir.h"

namespace config {
struct Settings;
}

namespace outbound {

// Lower-case hexadecimal digits, zero-padded to digits; only the lowest digits of
// a longer value are kept.
std::string hexText(uint32_t value, int digits);
// An unsigned hexadecimal number, digits in either case; 0 for empty text, text
// that is not entirely hexadecimal, or a value beyond 32 bits.
uint32_t hexValue(std::string_view text);

// "1:23/45.0": the point always written.
std::string AddressText(const NodeAddress& a);
// What the user typed, in the partial forms "5", "2:", "23/45", "1:23/45.6"; a
// missing zone is mainZone. Never fails: what is not a number gives 0, every
// number keeps its low 16 bits.
NodeAddress ParseAddress(std::string_view text, int32_t mainZone);
bool SameAddress(const NodeAddress& a, const NodeAddress& b);
// -1, 0 or 1 by zone, net, node, point.
int CompareAddress(const NodeAddress& a, const NodeAddress& b);

// The base name of every outbound file of a: the point as eight hexadecimal digits,
// else net and node as four each ("0017002d").
std::string FlowBaseName(const NodeAddress& a);

// name in the case of model, its base name and its extension each: in lower case
// where model's holds lower-case letters only, in upper case where it holds upper-case
// ones only, else as built. A file made from an outbound entry takes the case of the
// entry's name ("139c0002.cut" becomes "139c0002.out").
std::string inCaseOf(std::string_view model, std::string_view name);

// The zone of the mail in a directory: the hexadecimal value of a three-character
// extension of its last name ("OUT.002"), else the main zone. mainZone is stored
// in 16 bits as every zone is.
uint16_t ZoneOfDir(std::string_view path, int32_t mainZone);
// Net and node from the first eight characters of a base name; a's zone and point
// stay as they are.
void NetNodeOfName(std::string_view name, NodeAddress& a);
// Inside a point directory: the whole base name is the point.
uint16_t PointOfName(std::string_view name);

// The outbound of a site: base directory (OUTBOUND, no trailing separator, empty
// when there is none) and the zone whose mail lies directly in it.
struct OutboundSite {
    std::string base;
    int32_t mainZone = 0;
};
OutboundSite outboundSiteOf(const config::Settings& settings);

// A new name in the outbound of site (a zone or point directory, a poll): as built
// where the base's last component holds an upper-case letter ("OUT.002"), else in
// lower case, as the Linux tossers and mailers of such a site write ("outb.002").
std::string inSiteCase(const OutboundSite& site, std::string_view name);

enum class OutboundFailure {
    none,
    noOutbound,   // OUTBOUND is empty: nothing may be written anywhere
    missingBase,  // the base directory does not exist (an unmounted share?)
};

struct OutboundPath {
    std::string dir;  // ends in "/"; empty on failure
    OutboundFailure failure = OutboundFailure::none;
    std::string message;  // on a failure, what failed and why, for the user
    explicit operator bool() const { return failure == OutboundFailure::none; }
};

// The outbound directory dir (a path ending in "/" or not), entered so that no link
// planted by another program leads elsewhere: the base as the sysop configured it, a
// zone directory beside it and a point directory in either only as real directories.
// With made, a missing zone or point directory is made and its path added to made.
// None, with errno set, for a directory that is not one of the site's outbound or
// cannot be entered.
std::optional<platform::SiteDir> openOutboundDir(const OutboundSite& site, const std::string& dir,
                                                 std::vector<std::string>* made = nullptr);

// The directory for new outbound files of a: an existing zone or point directory
// whatever the case of its name, a missing one named as inSiteCase gives it
// (OUT.002, 0017002D.PNT). Nothing is made here: the action that writes the file
// makes what is missing (NewDirectories), below an existing base, never the base.
OutboundPath OutboundDir(const OutboundSite& site, const NodeAddress& a);

}  // namespace outbound
