#pragma once
// Binary files read and written whole, in one call each (the climogram's bitmap and JPEG
// files, the background pictures). Files are named by Windows names (windows_paths.h).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plat {

// The file's bytes; EFOpenError(name) when it is missing, not a plain file, or unreadable.
std::vector<std::uint8_t> ReadWholeFile(std::string_view windowsName);

// Creates or overwrites the file with `bytes`; EFCreateError(name) when it cannot be
// created or written whole. A cut-off file is removed, so that no half picture remains.
void WriteWholeFile(std::string_view windowsName, std::span<const std::uint8_t> bytes);

}  // namespace plat
