#pragma once
// A path fitted into the few columns of a box line.

#include <cstddef>
#include <string>
#include <string_view>

namespace uisupport {

// The path whole when it has at most width characters; else its start and its end with
// "..." in place of the middle (code page 437 has no ellipsis character), width in all.
// The end gets the odd character: it holds the file's name.
std::string shortenPath(std::string_view path, size_t width);

}  // namespace uisupport
