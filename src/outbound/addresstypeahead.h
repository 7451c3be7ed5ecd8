#pragma once
// Type-ahead in a directory list, as file managers have it: the start of an address
// typed key by key finds the first entry of that address.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "outbound/outbounddir.h"

namespace outbound {

// Whether a typed character can be part of an address text ("2:240/5.0").
constexpr bool isAddressChar(char c) {
    return (c >= '0' && c <= '9') || c == ':' || c == '/' || c == '.';
}

class AddressTypeAhead {
  public:
    // A key at most this long after the one before extends the text.
    static constexpr int32_t kPauseMs = 1000;

    // The text with c added, or c alone after a longer pause or a clear; nowMs is a
    // wrapping millisecond count (platform::msCount).
    const std::string& type(char c, int32_t nowMs);
    // The next key starts a new text.
    void clear() { text_.clear(); }

  private:
    std::string text_;
    int32_t lastKeyMs_ = 0;
};

// The index of the first entry, ".." left out, whose AddressText begins with prefix.
std::optional<size_t> firstAddressStartingWith(const TOutboundDir& list, std::string_view prefix);

}  // namespace outbound
