#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A file that asset data names ("fonts/Sans.ttf"), inside the content folder
// of the world whose assets are being read. The name must stay inside that
// folder: no absolute path, no "..". False with `error` set when the name is
// not allowed or no such file exists.
bool ResolveContentFile(const std::string& relative, std::filesystem::path& out, std::string& error);

}  // namespace engine
