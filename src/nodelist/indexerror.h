#pragma once
// An index block the file ends inside: the nodelist cannot be trusted any more, and
// the program ends with exit code 1 (see nodelookup.h).

#include <stdexcept>

namespace nodelist {

class IndexBlockUnreadable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace nodelist
