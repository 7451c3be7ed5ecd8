#pragma once
// Names no other program guesses: the private names of files while we work on them.

#include <string>
#include <string_view>

namespace platform {

// "." + name + "." and random letters and digits: hidden, and with no extension a
// mailer, the BBS or a tosser would take for one of its files.
std::string uniqueHiddenName(std::string_view name);

}  // namespace platform
