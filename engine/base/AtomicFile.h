// Writing a whole file so that a crash leaves either the old file or the new one, never half of either.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// Writes `bytes` to `path` through `path` + ".tmp": whatever lies at the temporary name is removed first and
// the new file is made exclusively, never through a link, then written, synced and renamed over `path`, and
// the folder synced. On failure the temporary file is removed, `path` is left as it was, and `error` names
// the step and the reason ("create: No such file or directory").
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Writes all of `data` to `fd`, going on after interrupted writes; false on any other failure (errno says
// why).
bool writeAll(int fd, const char* data, size_t size);

}  // namespace eng
