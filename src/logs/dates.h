#pragma once
// Date texts "DD Mon YY", time texts "HH:MM:SS" and the idle loop's millisecond timer.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace logs {

inline constexpr std::string_view kMonthTable = "JanFebMarAprMayJunJulAugSepOctNovDec";
inline constexpr std::string_view kMissingDate = "?? Xxx ??";

// Replaces a date text by the date text of the following day.
void NextDay(std::string& date);
// 1..12 for a month abbreviation (English, or German Mai/Okt/Dez), any case; else 0.
int MonthNumber(std::string_view text);
// Last two digits of the given year / of the current year.
std::string yearYY(int year);
std::string CurrentYY();

// The year digits for a date written as day and month only ("17 Jun", "17-Jun"): today's
// year, or the year before when that day would lie after today, so that December's calls
// read in January are not dated in the future. Without a known month: today's year.
class DatedFormYear {
  public:
    explicit DatedFormYear(const platform::LocalDateTime& today);
    std::string_view of(std::string_view dayMonth) const;

  private:
    int month_;
    int day_;
    std::string thisYear_;
    std::string lastYear_;
};
int32_t GetMsCount();
// Whole seconds since the counter value start (signed 32-bit difference / 1000).
int32_t ElapsedSeconds(int32_t start);
int32_t ElapsedSeconds(int32_t start, int32_t now);

}  // namespace logs
