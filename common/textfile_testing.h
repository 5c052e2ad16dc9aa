#pragma once

// Test-only entry points of the text-file layer.

#include <cstddef>

#include "common/textio.h"

// Opens `file` for reading over `bytes` in place of a file: the same 128-byte block reads, the
// same line rules. `bytes` must outlive the file's use.
void openBytesForReading(TextFile& file, const unsigned char* bytes, std::size_t count);
