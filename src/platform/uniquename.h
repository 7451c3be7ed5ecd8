#pragma once
// Names no other program guesses: the private names of files while we work on them.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "." + name + "." + kind and random letters and digits: hidden, and with no
// extension a mailer, the BBS or a tosser would take for one of its files.
std::string uniqueHiddenName(std::string_view name, std::string_view kind = {});
// The name that hidden, made by uniqueHiddenName with kind, stands for; none when
// it is no such name.
std::optional<std::string> nameOfHidden(std::string_view hidden, std::string_view kind);

}  // namespace platform
