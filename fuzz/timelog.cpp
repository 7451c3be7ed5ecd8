// TIMELOG.BBS: percentages from the first record only, zeros from a short one.

#include "stats/timelog.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const platform::LocalDateTime today = in.dateTime();
    const std::string_view bytes = in.rest();
    const stats::HourPercentages hours = stats::LoadTimeLog(bytes, today);
    // Only the short case has a result known beforehand; the values of a whole record are not
    // judged here.
    if (bytes.size() < stats::kTimeLogRecordSize)
        fuzz::check(hours == stats::HourPercentages{}, "a short record gives zeros");
    // substr stops at the end, so short input is simply loaded twice.
    fuzz::check(stats::LoadTimeLog(bytes.substr(0, stats::kTimeLogRecordSize), today) == hours,
                "only the first record counts");
    return 0;
}
