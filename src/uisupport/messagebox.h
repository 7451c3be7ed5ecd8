#pragma once
// Standard message and input boxes, with an optional Help button.

#include <cstdint>
#include <string>
#include <vector>

#include "tv/controls/format.h"
#include "tv/windows/desktop.h"

namespace uisupport {

// Box types (options bits 0-1) and buttons.
enum : uint16_t {
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,
    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,
};

using MessageParams = std::vector<tv::TFormatParam>;

// MessageBoxHelp's box, and the characters a line of its text holds.
inline constexpr int kMessageBoxWidth = 40;
inline constexpr int kMessageBoxHeight = 9;
inline constexpr int kMessageBoxTextWidth = kMessageBoxWidth - 4;

// A kMessageBoxWidth x kMessageBoxHeight box centred on the desktop; returns the ending command.
uint16_t MessageBoxHelp(tv::TDeskTop& deskTop, const std::string& message,
                        const MessageParams& params, uint16_t options, uint16_t helpCtx);
uint16_t MessageBoxRectHelp(tv::TDeskTop& deskTop, const tv::TRect& bounds,
                            const std::string& message, const MessageParams& params,
                            uint16_t options, uint16_t helpCtx);
// MessageBoxHelp's box made as large as the message needs, so that all of it shows where the
// desktop has room: wider, up to the desktop's width, while the message takes more lines than
// the box has rows; then taller, up to the desktop's height (beyond that the text scrolls).
uint16_t MessageBoxFitHelp(tv::TDeskTop& deskTop, const std::string& message,
                           const MessageParams& params, uint16_t options, uint16_t helpCtx);

// What failed of an action of the sysop's, and why, in an error box with an OK
// button, grown until the whole text shows (a long path too); nothing for an empty
// failure.
void FailureBox(tv::TDeskTop& deskTop, const std::string& failure);

// A 60 x 8 input dialog centred on the desktop; text is updated unless cancelled.
uint16_t InputBoxHelp(tv::TDeskTop& deskTop, const std::string& title, const std::string& label,
                      std::string& text, int maxLength, uint16_t helpCtx);
uint16_t InputBoxRectHelp(tv::TDeskTop& deskTop, const tv::TRect& bounds, const std::string& title,
                          const std::string& label, std::string& text, int maxLength,
                          uint16_t helpCtx);

// bounds of the given size centred on the desktop.
tv::TRect centredOn(const tv::TDeskTop& deskTop, int width, int height);

}  // namespace uisupport
