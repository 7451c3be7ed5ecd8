#pragma once
// Which calls the list shows: a text in the row, lines, kinds and a range of days.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logs/logentrycollection.h"
#include "logs/textsearch.h"

namespace logs {

// Bit k for the kind k (lkUnknown .. lkBBSCall).
constexpr uint8_t kindBit(uint8_t kind) {
    return static_cast<uint8_t>(1u << (kind <= lkBBSCall ? kind : uint8_t{lkUnknown}));
}
constexpr uint8_t kEveryKind = 0x0F;

// A day in the list's order: the date part of a call's sort key.
struct CallDay {
    uint64_t high = 0;
    uint64_t low = 0;
    auto operator<=>(const CallDay&) const = default;
};
CallDay callDayOf(const TLogEntry& entry);
// A day as the list shows it, "17 Jun 97"; also with "-", "." or "/" between the parts, a
// month's number or a year of four digits ("17-6-1997"). None for anything else.
std::optional<CallDay> parseCallDay(std::string_view text);

// The filter as the sysop typed it, offered again when the filter is asked for next.
struct CallFilterForm {
    std::string text{};
    std::string lines{};  // "1 3-5": blanks or commas between lines and ranges
    uint8_t kinds = kEveryKind;
    std::string from{}, to{};  // days
    bool operator==(const CallFilterForm&) const = default;
};

class CallFilter {
  public:
    CallFilter() = default;  // lets every call pass
    // The filter the form describes; none, with what cannot be read in error.
    static std::optional<CallFilter> of(const CallFilterForm& form, std::string& error);

    // Whether any call can fail it.
    bool active() const { return active_; }
    bool passes(const TLogEntry& entry) const;
    const CallFilterForm& form() const { return form_; }

  private:
    CallFilterForm form_;
    FoldedFinder text_{""};
    uint16_t lines_ = 0;  // bit n for line n; 0: every line
    uint8_t kinds_ = kEveryKind;
    std::optional<CallDay> from_, to_;
    bool active_ = false;
};

// The positions in entries of the calls that pass, in the collection's order.
std::vector<uint32_t> filterCalls(const TLogEntryCollection& entries, const CallFilter& filter);

}  // namespace logs
