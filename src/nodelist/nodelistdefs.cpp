/*
 * Turns setting lines into base names with their zone lists, and answers which base name serves a
 * zone. Definitions stay in the order they were added and are searched in that order. Zone lists
 * are kept and searched as text, which works because storing and searching use the same blank
 * delimiters.
 */
#include "nodelist/nodelistdefs.h"

#include <algorithm>

namespace nodelist {

namespace {

void trimBlanks(std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Removes and returns the first word and the blanks behind it.
std::string takeWord(std::string& text) {
    const size_t end = std::min(text.find(' '), text.size());
    std::string word = text.substr(0, end);
    text.erase(0, end);
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return word;
}

}  // namespace

NodelistDefs::NodelistDefs(const std::vector<std::string>& v7nlTexts) {
    for (const std::string& text : v7nlTexts)
        AddNodelistDef(text);
}

void NodelistDefs::AddNodelistDef(const std::string& text) {
    configured_ = true;
    std::string rest = text;
    // takeWord and trimBlanks know only the blank, so tabs must be replaced first.
    std::replace(rest.begin(), rest.end(), '\t', ' ');
    trimBlanks(rest);
    takeWord(rest);  // the word the configuration reader puts in front
    std::string baseName = takeWord(rest);
    if (baseName.empty() || rest.empty()) return;
    defs_.push_back({std::move(baseName), " " + rest + " "});
}

std::string NodelistDefs::V7NodelistBase(uint16_t zone) const {
    // The blanks keep zone 2 from matching inside 21: " 2 " is found in " 1 2 3 " but not in " 21
    // 22 ".
    const std::string wanted = " " + std::to_string(zone) + " ";
    for (const TNodelistDef& def : defs_) {
        if (def.Zones.find(wanted) != std::string::npos) return def.BaseName;
    }
    return "";
}

}  // namespace nodelist
