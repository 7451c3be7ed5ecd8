#pragma once
// What is known about one FidoNet node: filled from the compiled nodelist or from
// the mailer's node status file, shown by the Node Info dialog.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nodelist {

// Widths of the text fields; longer texts are cut to them.
constexpr size_t kPasswordWidth = 9;
constexpr size_t kInfoTextWidth = 39;  // phone, system name, city, sysop name

struct TNodeInfoRec {
    int16_t zone = 0;
    int16_t net = 0;
    int16_t node = 0;
    int16_t point = 0;  // from the nodelist: the record's hub/point field as stored
    uint16_t callCost = 0;
    uint16_t msgFee = 0;
    uint16_t nodeFlags = 0;
    uint8_t modemType = 0;
    std::string password;
    std::string phone;
    std::string systemName;
    std::string city;
    std::string sysopName;
    uint8_t baudCode = 0;  // baud rate / 300
};

}  // namespace nodelist
