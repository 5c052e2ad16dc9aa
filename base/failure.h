#pragma once

// Failure numbers, and the one that an operation recorded. Every operation of the text files and
// the console that can fail records its number in `pendingFailure` and does nothing else; while a
// failure is pending, reads and writes do nothing and give their empty result. The failure test
// after each statement (run.h) stops the run with it.

#include <cstdint>

// The failure number recorded by the last failing operation; 0 while none is pending.
extern std::uint16_t pendingFailure;

namespace failure {
inline constexpr std::uint16_t FileNotFound = 2;
inline constexpr std::uint16_t PathNotFound = 3;
inline constexpr std::uint16_t TooManyOpenFiles = 4;
inline constexpr std::uint16_t AccessDenied = 5;
inline constexpr std::uint16_t DiskWrite = 101;
inline constexpr std::uint16_t FileNotOpen = 103;
inline constexpr std::uint16_t NotOpenForInput = 104;
inline constexpr std::uint16_t NotOpenForOutput = 105;
inline constexpr std::uint16_t InvalidNumber = 106;
inline constexpr std::uint16_t WriteProtected = 150;
inline constexpr std::uint16_t WriteFault = 160;
inline constexpr std::uint16_t ReadFault = 161;
inline constexpr std::uint16_t GeneralFailure = 162;
inline constexpr std::uint16_t DivisionByZero = 200;
inline constexpr std::uint16_t RangeCheck = 201;
inline constexpr std::uint16_t StackOverflow = 202;
inline constexpr std::uint16_t FloatingOverflow = 205;
}  // namespace failure
