#pragma once
// Paths written by DOS programs ("C:\FIDO\OUT") carried to this system: a mapped
// drive letter (any case) and its ":" become a directory, backslashes become "/".
// Conversion happens at the moment of use; stored texts keep their DOS form.

#include <map>
#include <string>

namespace platform {

class DriveMap {
  public:
    // Drive is a letter (any case); directory is where it lives here.
    void add(char drive, std::string directory);
    bool empty() const { return drives_.empty(); }
    // The path to use on this system. A path without a mapped drive keeps its
    // letters; backslashes become "/" only in a mapped path.
    std::string apply(const std::string& path) const;

  private:
    std::map<char, std::string> drives_;  // upper-case letter -> directory
};

}  // namespace platform
