#pragma once
// What the status line names of the keys the two line views take (the views handle
// them themselves, so the items carry no command): the mailer's commands while a
// line window shows the mailer's side, the caller's while it shows a caller.

#include <vector>

#include "tv/menus/statusline.h"

namespace linewatch {

std::vector<tv::TStatusItem> mcMailViewKeys();
std::vector<tv::TStatusItem> raNodeViewKeys();

}  // namespace linewatch
