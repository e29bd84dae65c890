#pragma once
// Folders, version and stream helpers over the operating system. Folder texts end with a
// path separator, as every caller appends file names directly.

#include <cstdint>
#include <cstdio>
#include <string>

namespace r36 {

// The folder of the running executable, with a trailing "/"; empty text if unknown.
std::string GetProgramFolder();

// The user's temporary folder ($TMPDIR, else /tmp) with a trailing "/"; empty text when
// that folder does not exist.
std::string GetTempFolder();

// The version of the program file: the compiled-in version for the running program
// (empty path or its own path); other files carry no version on Linux and give empty text.
std::string GetFileVersionText(const std::string& path = {});

// Size of an open stream found by seeking to its end and back; -1 for no stream or a
// stream that cannot seek.
std::int64_t StreamSize(std::FILE* stream);

}  // namespace r36
