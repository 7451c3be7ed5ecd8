// The cost table: any table, phone number and moment give a cost or "-unknown-".

#include <cctype>
#include <string>
#include <vector>

#include "config/configreader.h"
#include "fuzz/fuzz_input.h"
#include "nodelist/phonecost.h"

namespace {

// digits "," digits "/" digits "," digit " sec"
bool isCostText(std::string_view s) {
    // Cuts the leading digits off s, which it holds by reference, so the next step goes on where
    // this one stopped.
    const auto digits = [&s](size_t least) {
        size_t n = 0;
        // The cast is needed because isdigit is undefined for a negative char.
        while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n])))
            ++n;
        s.remove_prefix(n);
        return n >= least;
    };
    // Removes m only when s begins with it.
    const auto mark = [&s](std::string_view m) {
        if (s.substr(0, m.size()) != m) return false;
        s.remove_prefix(m.size());
        return true;
    };
    // The order of the calls is the grammar, as && runs from left to right and stops at the first
    // failure. "5,10/60,2 sec" is eaten piece by piece until " sec" is left.
    return digits(1) && mark(",") && digits(2) && mark("/") && digits(1) && mark(",") &&
           digits(1) && s == " sec";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const platform::LocalDateTime now = in.dateTime();
    // A phone number cannot hold a newline here; the table starts after the first one.
    const std::string_view phone = in.upTo('\n');
    const std::vector<std::string> table = config::configLines(in.rest());
    const std::string cost = nodelist::phoneCostOf(table, phone, now);
    fuzz::check(cost == nodelist::kUnknownCost || isCostText(cost), "a cost or -unknown-");
    return 0;
}
