// The RemoteAccess log analyser over a log file.

#include "fuzz/log_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::analyseLog(false, data, size);
    return 0;
}
