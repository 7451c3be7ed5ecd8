#pragma once
// The application's colour table and the palettes that map into it.

#include "tv/core/view.h"

namespace tv {

enum class TAppPalette { color, monochrome };

// Entries of the application palette (1-based):
//   1 desktop, 2-7 menus and status line, 8-15 blue windows, 16-23 cyan windows,
//   24-31 grey windows, 32-63 dialogs, 64-67 list viewers in blue windows.
const TPalette& appPalette(TAppPalette kind);

// Palettes of the standard views, each mapping into its owner's palette.
// Window colours: 1-3 frame, 4-5 scroll bar, 6-7 scroller, 8 reserved, 26-29 list
// viewer. The list viewer's entries sit where the dialog has them, so that one list
// viewer palette serves both; 9-25 are none (the error colour): the controls that
// use them belong in dialogs. A list in a cyan or grey window has a dialog list
// box's colours.
const TPalette& cpBlueWindow();
const TPalette& cpCyanWindow();
const TPalette& cpGrayWindow();

// Dialog colours: 1-3 frame, 4-5 scroll bar, 6 static text, 7-9 label, 10-15 button,
// 16-18 cluster, 19-21 input line, 22-25 history, 26-29 list viewer, 30 info pane,
// 31 disabled cluster item, 32 reserved.
const TPalette& cpDialog();
inline const TPalette cpMenuView = "\x02\x03\x04\x05\x06\x07";
inline const TPalette cpStatusLine = "\x02\x03\x04\x05\x06\x07";
inline const TPalette cpBackground = "\x01";
inline const TPalette cpFrame = "\x01\x01\x02\x02\x03";
inline const TPalette cpScrollBar = "\x04\x05\x05";
inline const TPalette cpScroller = "\x06\x07";
inline const TPalette cpListViewer = "\x1A\x1A\x1B\x1C\x1D";
inline const TPalette cpButton = "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";
inline const TPalette cpStaticText = "\x06";
inline const TPalette cpLabel = "\x07\x08\x09\x09";
inline const TPalette cpCluster = "\x10\x11\x12\x12\x1F";
inline const TPalette cpInputLine = "\x13\x13\x14\x15";

}  // namespace tv
