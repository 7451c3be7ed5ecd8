#pragma once
// Which compiled nodelist serves which zones, from the V7NL lines of the settings.

#include <cstdint>
#include <string>
#include <vector>

namespace nodelist {

struct TNodelistDef {
    std::string BaseName;  // file name without extension, as the setting gives it
    std::string Zones;     // the zone numbers, blank separated, with a blank before and after
};

class NodelistDefs {
  public:
    NodelistDefs() = default;
    // From the settings' texts, each "DummyNet <value of a V7NL line>".
    explicit NodelistDefs(const std::vector<std::string>& v7nlTexts);

    // A value of only one word (a base name without zones, or a zone without a base
    // name) serves nothing and is left out; the line still counts as configured.
    // Base names longer than eight characters are kept: this file system has no limit.
    void AddNodelistDef(const std::string& text);
    // The base name of the first definition that lists zone, or "".
    std::string V7NodelistBase(uint16_t zone) const;

    // True once a V7NL line was added, even one that was left out.
    bool configured() const { return configured_; }
    const std::vector<TNodelistDef>& defs() const { return defs_; }

  private:
    std::vector<TNodelistDef> defs_;
    bool configured_ = false;
};

}  // namespace nodelist
