/*
 * Shortens a path by cutting out its middle: at width 10, seven characters remain beside the dots,
 * three from the start and four from the end.
 */
#include "uisupport/shortpath.h"

namespace uisupport {

namespace {
constexpr std::string_view kDots = "...";
}  // namespace

std::string shortenPath(std::string_view path, size_t width) {
    if (path.size() <= width) return std::string(path);
    if (width <= kDots.size()) return std::string(kDots.substr(0, width));
    const size_t kept = width - kDots.size();
    const size_t head = kept / 2;
    const size_t tail = kept - head;
    std::string shortened(path.substr(0, head));
    shortened += kDots;
    shortened += path.substr(path.size() - tail);
    return shortened;
}

}  // namespace uisupport
