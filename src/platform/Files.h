#pragma once
// Files named from outside (the command line): read only when they are
// regular files of a bounded size, written whole through a temporary file,
// and opened for output without blocking. Nothing here blocks on a FIFO or
// reads a device without end.
#include <cstddef>
#include <cstdio>
#include <string>

namespace pf::files {

// The whole regular file at path, of at most maxBytes; false with a short
// reason ("is not a regular file", "is larger than N bytes", the system's
// error) when it is not read.
bool ReadRegular(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error);

// Writes text to path as the save is written: a temporary file beside it,
// made exclusively (never through a link), flushed, then renamed over it. A
// path that exists and is no regular file (a link, a FIFO, a device, a
// directory) is refused; false with the reason.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error);

// Opens path for writing ("wb") without blocking should it be a FIFO no one
// reads; nullptr (errno set) when it cannot be opened.
std::FILE* OpenForWriting(const std::string& path);

}  // namespace pf::files
