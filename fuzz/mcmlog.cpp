// The McMail log analyser over a log file.

#include "fuzz/log_target.h"
#include "logs/mcmanalyzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::analyseLog(logs::mcmLogFormat(), data, size);
    return 0;
}
