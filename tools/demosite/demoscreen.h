#pragma once
// The mailer's status screen of a demo line: the 78 x 11 cells of MCMAIL<n>.SCR,
// each a code page 437 character and its colour attribute.

#include <string>

namespace demosite {

struct MailerScreen {
    int line = 1;
    std::string status;  // what the mailer does, e.g. "Waiting for call"
    std::string clock;   // "HH:MM:SS", the mailer's own clock
    int sessions = 0;    // sessions today
};

// The 1716 bytes of the screen file.
std::string mailerScreen(const MailerScreen& screen);

}  // namespace demosite
