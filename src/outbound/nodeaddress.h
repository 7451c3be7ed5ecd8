#pragma once
// A FidoNet address; copied by value everywhere. A cleared value is 0:0/0.0.

#include <cstdint>

namespace outbound {

struct NodeAddress {
    uint16_t Zone = 0;
    uint16_t Net = 0;
    uint16_t Node = 0;
    uint16_t Point = 0;  // 0 is the node itself
};

}  // namespace outbound
