#pragma once
// The help contexts of the monitor's windows, in one place: the status line picks
// its keys by them, so two windows must never share a number by accident.

#include <cstdint>

#include "tv/core/constants.h"

namespace uisupport {

// Everything without a context of its own: the framework's 0.
using tv::hcNoContext;
// The two views a multiline window shows: the BBS caller's page and the mailer's side.
inline constexpr uint16_t hcRaNodeView = 1;
inline constexpr uint16_t hcMcMailView = 2;
// The list of log entries and the dialog showing one entry.
inline constexpr uint16_t hcLogList = 3;
inline constexpr uint16_t hcEntryDialog = 4;
// The Outbound Manager: its zones (the window's own context) and a zone's files.
inline constexpr uint16_t hcOutboundManager = 5;
inline constexpr uint16_t hcBusyWindow = 6;
inline constexpr uint16_t hcOutboundFiles = 7;
// A dialog without a context of its own (message and input boxes ...).
inline constexpr uint16_t hcDialog = 8;
inline constexpr uint16_t hcHelpWindow = 9;
inline constexpr uint16_t hcPollNode = 10;
// The call list's filter.
inline constexpr uint16_t hcCallFilter = 11;
// The calls-per-day chart.
inline constexpr uint16_t hcCallChart = 12;

}  // namespace uisupport
