#pragma once
// The available-memory figure as the status-line gadget shows it.

#include <cstdint>
#include <string>

namespace uisupport {

// Right-aligned in width. In bytes, or in kilobytes followed by " KB"; where the
// number does not fit, the unit steps up by 1024 (K, M, G, T) until it does.
std::string formatMemoryFigure(uint64_t bytes, bool kilobytes, int width);

}  // namespace uisupport
