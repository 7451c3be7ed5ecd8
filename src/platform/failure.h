#pragma once
// What the sysop reads when one of their actions could not be carried out.

#include <string>
#include <string_view>

namespace platform {

// "cannot <action> <path>: <the system's reason for error>".
std::string cannot(std::string_view action, std::string_view path, int error);

}  // namespace platform
