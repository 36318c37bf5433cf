#include "engine/core/ContentJson.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

std::string JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

Json ParseContentJson(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    } catch (const Json::exception& e) {
        // A number too large for a double is refused by the parser as out of range.
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

namespace {

// Why the file could not be read, from the error of the failed call: a
// resource running out is told apart from a file that is missing or unfit.
[[noreturn]] void ThrowUnreadable(const std::string& file, int error) {
    std::string message = file + ": cannot be read";
    if (error != 0) message += std::string(" (") + std::strerror(error) + ")";
    const bool outOfResources =
        error == EMFILE || error == ENFILE || error == ENOMEM || error == EIO || error == EAGAIN || error == EINTR;
    if (outOfResources) throw ContentReadError(message);
    throw ContentError(message);
}

}  // namespace

std::string ReadContentBytes(const std::filesystem::path& path) {
    const std::string file = path.string();
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowUnreadable(file, errno);
    std::stringstream ss;
    errno = 0;
    ss << in.rdbuf();
    if (in.bad()) ThrowUnreadable(file, errno);
    return std::move(ss).str();
}

Json ReadContentFile(const std::filesystem::path& path) {
    return ParseContentJson(ReadContentBytes(path), path.string());
}

namespace detail {

std::string NumberText(const Json& j) {
    // Parsed numbers are finite and dump as JSON does; anything else is named by kind.
    if (j.is_number()) return j.dump();
    return JsonKindName(j);
}

std::string FloatText(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace detail

}  // namespace engine
