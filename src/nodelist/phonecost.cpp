#include "nodelist/phonecost.h"

#include <algorithm>

#include "config/configreader.h"
#include "platform/ascii.h"
#include "platform/statmemo.h"
#include "uisupport/numbers.h"

namespace nodelist {

namespace {

constexpr size_t kMapLength = 48;                   // one time zone per half hour
constexpr size_t kMaxTableBytes = size_t{1} << 20;  // a table of tariffs, not a log
constexpr std::string_view kDayTokens = "SONMONTHUWENTHUFRISAT";

std::string_view trimLeft(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view trimRight(std::string_view s) {
    const size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// Leading blanks off, cut at a comment, trailing blanks off.
std::string_view valueText(std::string_view s) {
    s = trimLeft(s);
    return trimRight(s.substr(0, s.find(';')));
}

struct Split {
    std::string_view first;
    std::string_view rest;
};

// At the first blank; without one the first word is empty.
Split splitAtBlank(std::string_view s) {
    const size_t blank = s.find(' ');
    if (blank == std::string_view::npos) return {{}, s};
    return {s.substr(0, blank), s.substr(blank + 1)};
}

// A day word (upper case) is made of groups: three letters are ALL or a day's name,
// four digits a date DDMM. Each run of letters or of digits is cut into its groups
// from its start; any other character ends a run. Only a whole group matches: the
// dates 0101 and 3112 do not hold 13 November.
bool dayApplies(std::string_view dayWord, const platform::LocalDateTime& now) {
    const std::string today = uisupport::twoDigits(now.day) + uisupport::twoDigits(now.month);
    const std::string_view weekday = now.weekday >= 0 && now.weekday <= 6
                                         ? kDayTokens.substr(3 * now.weekday, 3)
                                         : std::string_view();
    const auto groupWidth = [](char c) -> size_t {
        if (c >= '0' && c <= '9') return 4;
        return c >= 'A' && c <= 'Z' ? 3 : 0;
    };
    for (size_t at = 0; at < dayWord.size();) {
        const size_t width = groupWidth(dayWord[at]);
        if (width == 0) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < dayWord.size() && groupWidth(dayWord[end]) == width)
            ++end;
        for (; at + width <= end; at += width) {
            const std::string_view group = dayWord.substr(at, width);
            if (group == "ALL" || group == weekday || group == today) return true;
        }
        at = end;
    }
    return false;
}

// What follows the day word of today's last applying line of the phone's tariff.
std::string costLineOf(const std::vector<std::string>& lines, std::string_view phone,
                       const platform::LocalDateTime& now) {
    std::string tariff;
    std::string costLine;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == ';') continue;
        const Split words = splitAtBlank(trimRight(trimLeft(line)));
        if (!words.first.empty() && phone.starts_with(words.first)) {
            tariff = valueText(words.rest);
        } else if (!tariff.empty() && words.first == tariff) {
            const Split day = splitAtBlank(trimLeft(words.rest));
            // A day word alone on its line has no blank after it.
            const std::string_view dayWord = day.first.empty() ? day.rest : day.first;
            const std::string_view after = day.first.empty() ? std::string_view() : day.rest;
            if (dayApplies(platform::upperAscii(dayWord), now)) costLine = valueText(after);
        }
    }
    return costLine;
}

// The entry of zone: a word that starts with zone and ",", else the first word.
std::string_view entryOf(std::string_view entries, char zone) {
    const std::string key{zone, ','};
    size_t at = entries.starts_with(key) ? 0 : std::string_view::npos;
    if (at != 0) {
        const size_t blankKey = entries.find(" " + key);
        if (blankKey != std::string_view::npos) at = blankKey + 1;
    }
    if (at != std::string_view::npos) entries = entries.substr(at);
    entries = trimLeft(entries);
    return entries.substr(0, entries.find(' '));
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// digits as a decimal with the given places: "5" with 2 places is "0,05".
std::string decimal(std::string_view digits, size_t places) {
    std::string s(digits);
    if (s.size() < places + 1) s.insert(0, places + 1 - s.size(), '0');
    s.insert(s.size() - places, 1, ',');
    return s;
}

}  // namespace

std::string phoneCostOf(const std::vector<std::string>& tableLines, std::string_view phone,
                        const platform::LocalDateTime& now) {
    const std::string costLine = platform::upperAscii(costLineOf(tableLines, phone, now));
    if (costLine.size() < kMapLength || now.hour < 0 || now.hour > 23)
        return std::string(kUnknownCost);
    const char zone = costLine[2 * now.hour + (now.minute >= 30 ? 1 : 0)];
    const std::string_view entries = trimLeft(std::string_view(costLine).substr(kMapLength));
    const std::string_view entry = entryOf(entries, zone);
    if (entry.size() < 2) return std::string(kUnknownCost);
    const std::string_view priceAndUnit = entry.substr(2);
    const size_t comma = priceAndUnit.find(',');
    if (comma == std::string_view::npos) return std::string(kUnknownCost);
    const std::string_view price = priceAndUnit.substr(0, comma);
    const std::string_view unit = priceAndUnit.substr(comma + 1);
    // A missing price is free; a charge unit of no length is no unit.
    if (!allDigits(price) || unit.empty() || !allDigits(unit)) return std::string(kUnknownCost);
    return decimal(price, 2) + "/" + decimal(unit, 1) + " sec";
}

std::string PhoneCost(const std::string& phone, const std::string& costTablePath,
                      const platform::LocalDateTime& now) {
    if (costTablePath.empty()) return std::string(kUnknownCost);
    // The sysop edits the table on this system too: lines end at LF or CR LF.
    const std::optional<std::string> table = platform::readSmallFile(costTablePath, kMaxTableBytes);
    if (!table) return std::string(kUnknownCost);
    return phoneCostOf(config::configLines(*table), phone, now);
}

}  // namespace nodelist
