#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture file of the content folder decoded to 8-bit RGBA, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads a PNG (or any picture stb_image reads) named relative to the content
// folder of the assets being read (see ResolveContentFile). False with
// `error` naming the file when it is not allowed, missing or does not decode.
bool ReadContentPicture(const std::string& relative, Picture& out, std::string& error);

}  // namespace engine
