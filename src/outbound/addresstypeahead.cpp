/*
 * Gathers typed characters into the start of an address and finds the first list entry matching
 * it.
 */
#include "outbound/addresstypeahead.h"

#include "outbound/address.h"

namespace outbound {

const std::string& AddressTypeAhead::type(char c, int32_t nowMs) {
    // The counter wraps: the difference is taken in 32 bits.
    const auto pause =
        static_cast<int32_t>(static_cast<uint32_t>(nowMs) - static_cast<uint32_t>(lastKeyMs_));
    // Exactly 1000 ms still extends the text; a negative difference starts afresh.
    if (pause < 0 || pause > kPauseMs) text_.clear();
    text_ += c;
    lastKeyMs_ = nowMs;
    return text_;
}

std::optional<size_t> firstAddressStartingWith(const TOutboundDir& list, std::string_view prefix) {
    size_t index = 0;
    for (const TOutboundEntry& e : list) {
        // Skipped entries still count, so the index fits the whole list.
        if (!e.isNavigation() && AddressText(e.Address).starts_with(prefix)) return index;
        ++index;
    }
    return std::nullopt;
}

}  // namespace outbound
