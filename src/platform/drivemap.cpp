/*
 * Translates DOS paths by a table of drive letters: add stores a directory under the upper-cased
 * letter, and apply looks that letter up, turns backslashes round and joins directory and
 * remainder.
 */
#include "platform/drivemap.h"

#include "platform/ascii.h"

namespace platform {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void DriveMap::add(char drive, std::string directory) {
    if (!isLetter(drive)) return;
    // A lone "/" keeps its slash, so a drive mapped to the root does not end up with an empty
    // directory.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    drives_[upperAscii(drive)] = std::move(directory);
}

std::string DriveMap::apply(const std::string& path) const {
    if (path.size() < 2 || path[1] != ':' || !isLetter(path[0])) return path;
    const auto it = drives_.find(upperAscii(path[0]));
    if (it == drives_.end()) return path;
    std::string rest = path.substr(2);
    for (char& c : rest) {
        if (c == '\\') c = '/';
    }
    std::string result = it->second;
    if (rest.empty()) return result;
    const bool slashed = !result.empty() && result.back() == '/';
    // With D: mapped to "/", "D:\LOG" drops its own slash and gives "/LOG" instead of "//LOG".
    if (rest.front() == '/') {
        if (slashed) rest.erase(0, 1);
    } else if (!slashed) {
        result += '/';  // "C:LOG" is relative to the drive's root here
    }
    return result + rest;
}

}  // namespace platform
