#pragma once
// The zone and point directories an action makes for its file, taken back when the
// action fails or is refused, so that it leaves nothing behind.

#include <optional>
#include <string>
#include <vector>

#include "outbound/address.h"
#include "platform/sitedir.h"

namespace outbound {

class NewDirectories {
  public:
    explicit NewDirectories(OutboundSite site) : site_(std::move(site)) {}
    // Removes what was made, innermost first and only while empty, unless kept.
    ~NewDirectories();
    NewDirectories(const NewDirectories&) = delete;
    NewDirectories& operator=(const NewDirectories&) = delete;

    // Enters the outbound directory dir as openOutboundDir does, making what is
    // missing of it; none, with errno set, when it cannot.
    std::optional<platform::SiteDir> make(const std::string& dir);
    // The action succeeded: what was made stays.
    void keep() { made_.clear(); }

  private:
    OutboundSite site_;
    std::vector<std::string> made_;
};

}  // namespace outbound
