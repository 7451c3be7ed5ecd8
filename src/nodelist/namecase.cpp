#include "nodelist/namecase.h"

namespace nodelist {

namespace {
char lowered(char c) {
    switch (static_cast<unsigned char>(c)) {
        case 0x8E:
            return '\x84';
        case 0x99:
            return '\x94';
        case 0x9A:
            return '\x81';
        default:
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
}
}  // namespace

std::string nameCase(std::string_view name) {
    std::string result;
    result.reserve(name.size());
    bool wordStart = true;
    for (const char c : name) {
        char l = lowered(c);
        if (wordStart && l >= 'a' && l <= 'z') l = static_cast<char>(l - 'a' + 'A');
        result.push_back(l);
        wordStart = c == ' ';
    }
    return result;
}

}  // namespace nodelist
