/*
 * Builds hidden file names with a random tail and recovers the plain name from them. Both
 * functions depend on the same layout (a dot, the name, a dot, the kind, then kRandomLetters
 * characters of kAlphabet), so a change to one must be made in the other.
 */
#include "platform/uniquename.h"

#include <sys/random.h>

#include <array>
#include <chrono>
#include <cstdint>

namespace platform {

namespace {

constexpr size_t kRandomLetters = 12;
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

uint64_t randomBits() {
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits;
    // No entropy yet (early boot): the clock still differs from call to call.
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
           0x9E3779B97F4A7C15ull;
}

}  // namespace

std::string uniqueHiddenName(std::string_view name, std::string_view kind) {
    std::string result = ".";
    result += name;
    result += '.';
    result += kind;
    uint64_t bits = randomBits();
    // Takes the bits as digits in base 36; 36^12 is about 4.7e18, below 2^64, so 64 bits are
    // enough for 12 letters.
    for (size_t i = 0; i < kRandomLetters; ++i) {
        result += kAlphabet[bits % kAlphabet.size()];
        bits /= kAlphabet.size();
    }
    return result;
}

std::optional<std::string> nameOfHidden(std::string_view hidden, std::string_view kind) {
    const size_t tail = 1 + kind.size() + kRandomLetters;  // "." kind letters
    // At least one character of the name must remain: with kind "tmp" the tail is 16, so the
    // shortest accepted hidden name has 18 characters.
    if (hidden.size() <= 1 + tail || hidden.front() != '.') return std::nullopt;
    const std::string_view name = hidden.substr(1, hidden.size() - 1 - tail);
    const std::string_view rest = hidden.substr(1 + name.size());
    if (rest.front() != '.' || rest.substr(1, kind.size()) != kind) return std::nullopt;
    for (const char c : rest.substr(1 + kind.size()))
        if (kAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    return std::string(name);
}

}  // namespace platform
