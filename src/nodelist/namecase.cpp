/*
 * One pass lowers each byte and raises it again only at a word start, so an umlaut that begins a
 * word stays small.
 */
#include "nodelist/namecase.h"

#include "tv/text/cp437.h"

namespace nodelist {

std::string nameCase(std::string_view name) {
    std::string result;
    result.reserve(name.size());
    bool wordStart = true;
    for (const char c : name) {
        char l = tv::cp437::toLower(c);
        if (wordStart && l >= 'a' && l <= 'z') l = static_cast<char>(l - 'a' + 'A');
        result.push_back(l);
        wordStart = c == ' ';
    }
    return result;
}

}  // namespace nodelist
