#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad content: the message names the file and the object path of the first fault.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Content that could not be read at all for want of a resource (no file handle
// left, no memory, an I/O error): the file may well be fine, so this is no
// fault of the content, and the message says what ran out.
class ContentReadError : public ContentError {
public:
    using ContentError::ContentError;
};

}  // namespace engine
