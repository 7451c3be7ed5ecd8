/*
 * Builds an error message from a passed errno value, so later changes to errno don't matter.
 */
#include "platform/failure.h"

#include <cstring>

namespace platform {

std::string cannot(std::string_view action, std::string_view path, int error) {
    std::string text = "cannot ";
    text += action;
    text += ' ';
    text += path;
    text += ": ";
    text += std::strerror(error);
    return text;
}

}  // namespace platform
