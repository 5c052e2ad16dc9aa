#pragma once

// Test support for the triathlon's steps: small tables of competitors, and the result files a
// writer leaves.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "triathlon/competitor.h"

Competitor competitor(std::string_view name, std::uint16_t swimSeconds, std::uint16_t bikeSeconds,
                      std::uint16_t runSeconds, std::int32_t totalSeconds = 0);
// The competitors at positions 1, 2, ... in the order given; the rest all zero.
CompetitorTable tableOf(std::initializer_list<Competitor> competitors);

// A result-file writer given `count` and the table, and the file it must leave.
struct ResultFileCase {
  const char* title;
  CompetitorTable table;
  std::uint8_t count;
  std::string file;
};
using ResultFileWriter = void (*)(std::uint8_t count, const CompetitorTable& table);
// Runs `write` for each case in a fresh working directory that holds an older file `name`, and
// expects the file to hold exactly the case's bytes afterwards.
void expectResultFiles(std::string_view name, ResultFileWriter write,
                       std::span<const ResultFileCase> cases);
