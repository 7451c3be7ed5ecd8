#pragma once
// The cost of a call to a phone number at a given moment, from the cost table:
// prefix lines name a tariff, tariff lines give per day a map of the day's half
// hours to time zones and the price and charge unit of each zone.

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace nodelist {

inline constexpr std::string_view kUnknownCost = "-unknown-";

// "0,12/21,5 sec" (price per charge unit in seconds), or kUnknownCost when no
// prefix matches, no tariff line applies today, the time map is shorter than 48
// characters or the entry's price or unit is not plain digits.
std::string phoneCostOf(const std::vector<std::string>& tableLines, std::string_view phone,
                        const platform::LocalDateTime& now);

// The same over the cost table file, read afresh on every call; kUnknownCost when
// costTablePath is empty or names no regular file of at most a megabyte.
std::string PhoneCost(const std::string& phone, const std::string& costTablePath,
                      const platform::LocalDateTime& now);

}  // namespace nodelist
