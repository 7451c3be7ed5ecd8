#pragma once
// One 40-byte record of the mailer's interface file MCMAIL.INT: a length byte,
// the text, zeros to the end.

#include <string>
#include <string_view>

inline std::string mcMailIntRecord(std::string_view text) {
    std::string r(40, '\0');
    r[0] = static_cast<char>(text.size());
    r.replace(1, text.size(), text);
    return r;
}
