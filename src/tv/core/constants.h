#pragma once
// Event classes, commands, view states, options and grow modes.

#include <cstdint>

namespace tv {

// Event classes.
enum : uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020,
    evPaste = 0x0040,  // text the terminal pasted: it goes to the focused view as text only
    evCommand = 0x0100,
    evBroadcast = 0x0200,
    evMouse = 0x002F,
    evKeyboard = 0x0010,
    evMessage = 0xFF00,
};

// Mouse buttons.
enum : uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02 };

// Directions of a wheel notch.
enum : uint8_t { mwUp = 0x01, mwDown = 0x02 };

// Standard commands.
enum : uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,
    cmTile = 25,
    cmCascade = 26,
    // Broadcasts of the framework itself.
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmCommandSetChanged = 52,
    cmScrollBarChanged = 53,
    cmScrollBarClicked = 54,
    cmSelectWindowNum = 55,
    cmListItemSelected = 56,
    cmRecordHistory = 60,
    cmGrabDefault = 61,
    cmReleaseDefault = 62,
};

// View state flags.
enum : uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,
    sfShadow = 0x0008,
    sfActive = 0x0010,
    sfSelected = 0x0020,
    sfFocused = 0x0040,
    sfDragging = 0x0080,
    sfDisabled = 0x0100,
    sfModal = 0x0200,
    sfDefault = 0x0400,
    sfExposed = 0x0800,
};

// View options.
enum : uint16_t {
    ofSelectable = 0x0001,
    ofTopSelect = 0x0002,
    ofFirstClick = 0x0004,
    ofFramed = 0x0008,
    ofPreProcess = 0x0010,
    ofPostProcess = 0x0020,
    ofTileable = 0x0080,
    ofCenterX = 0x0100,
    ofCenterY = 0x0200,
    ofCentered = 0x0300,
    ofValidate = 0x0400,
};

// Grow modes: which edges follow the owner's lower-right corner when it moves.
enum : uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,
};

// Drag modes.
enum : uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

// Help contexts.
enum : uint16_t { hcNoContext = 0, hcDragging = 1 };

}  // namespace tv
