#pragma once
// One step of a walk down host folders by handle, so that a step costs the same at any
// depth. A folder is held as a descriptor; where none could be had (the process is out of
// descriptors) it is reached by its path, at a cost that grows with the depth.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

inline constexpr int kNoFolder = -1;

// Whether an entry of that path exists (links not followed).
bool Exists(const std::string& path);

// Appends the host name `name` to the host path `path` ("": the current folder) after a
// separator where one is needed; returns where the name starts.
std::size_t AppendName(std::string& path, std::string_view name);

// A descriptor of the folder `name` in the folder `at` (AT_FDCWD: `name` from the current
// folder), links followed; kNoFolder when it is no folder or none is left.
int OpenFolder(int at, const std::string& name);

// Whether the last OpenFolder failed for want of descriptors only (the folder may be there).
bool OutOfDescriptors();

// The host name of the Windows-1252 `component` in a folder, held as `folder` or, where
// that is kNoFolder, named by `folderPath` ("" is the current folder): the name as written
// where an entry has it, else the entry of that name in another case (FindIgnoringCase).
// False when there is none.
bool EntryIn(int folder, const std::string& folderPath, std::string_view component, std::string& host);

}  // namespace plat
