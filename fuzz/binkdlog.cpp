// The binkd log analyser over a log file.

#include "fuzz/log_target.h"
#include "logs/binkdanalyzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::analyseLog(logs::binkdLogFormat(), data, size);
    return 0;
}
