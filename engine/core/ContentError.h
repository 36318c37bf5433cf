#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad content: the message names the file and the object path of the first fault.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
