#pragma once

#include <stdexcept>

namespace server {

// A server that cannot start (port taken, database unusable) or content it
// cannot use (seed, fault script): the message says what and where.
class ServicesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace server
