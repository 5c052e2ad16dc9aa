#pragma once

// The failure number that an operating-system error of a file operation records.

#include <cstdint>

// Which way the failing call moved bytes: a device fault is a read fault or a write fault.
enum class Transfer : std::uint8_t { Reading, Writing };

// The failure number for `errorNumber` (an errno value) met while `direction`.
std::uint16_t failureForHostError(int errorNumber, Transfer direction);
