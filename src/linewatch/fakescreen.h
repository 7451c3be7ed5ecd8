#pragma once
// The mailer's screen file format (11 rows of 78 cells, character then attribute)
// and the image we write for the fake node, so the line shows up like a mailer
// line while the sysop sits at the console.

#include <array>
#include <cstdint>
#include <string>

#include "platform/drivemap.h"

namespace linewatch {

inline constexpr int kScreenColumns = 78;
inline constexpr int kScreenRows = 11;
inline constexpr size_t kScreenFileSize = size_t{kScreenColumns} * kScreenRows * 2;  // 1716

using ScreenImage = std::array<uint8_t, kScreenFileSize>;

// "MCMAIL" + line + ".SCR".
std::string mcMailScreenFileName(int line);

// White on black; the program's name in large box-drawing letters on rows 2-7 and
// a banner on row 8, both centred.
ScreenImage fakeNodeScreenImage();

// Creates or truncates mcmailScrDir + "MCMAIL" + fakeNode + ".SCR" with the image;
// nothing for fake node 0. False when the file could not be written completely.
bool writeFakeNodeScreen(const std::string& mcmailScrDir, uint16_t fakeNode,
                         const platform::DriveMap* drives);
// Deletes that file; a missing file is fine.
void deleteFakeNodeScreen(const std::string& mcmailScrDir, uint16_t fakeNode,
                          const platform::DriveMap* drives);

}  // namespace linewatch
