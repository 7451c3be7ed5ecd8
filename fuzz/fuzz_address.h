#pragma once
// A FidoNet address from the fuzzer's bytes: four words, zone first.

#include "fuzz/fuzz_input.h"
#include "outbound/nodeaddress.h"

namespace fuzz {

inline outbound::NodeAddress address(Input& in) {
    outbound::NodeAddress a;
    a.Zone = in.word();
    a.Net = in.word();
    a.Node = in.word();
    a.Point = in.word();
    return a;
}

}  // namespace fuzz
