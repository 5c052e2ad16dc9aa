#pragma once

// The inputs of the tables that run a program on two hosts and compare the runs: the program's
// sample data in a folder, changed as the case says.

#include <string_view>

#include "testing/program_runs.h"

using Inputs = void (*)(const ProgramUnderTest& program, const ScratchDirectory& directory);

void sampleData(const ProgramUnderTest& program, const ScratchDirectory& directory);
void firstInputMissing(const ProgramUnderTest& program, const ScratchDirectory& directory);
// A folder in the first input's place.
void firstInputAFolder(const ProgramUnderTest& program, const ScratchDirectory& directory);
// Every result file there already, without write permission.
void resultsReadOnly(const ProgramUnderTest& program, const ScratchDirectory& directory);

// Each input with its first name line replaced by `name`.
void firstNameIs(const ProgramUnderTest& program, const ScratchDirectory& directory,
                 std::string_view name);
// Each input as Notepad saves it: UTF-8 with a byte order mark, its first name in Hungarian.
void utf8WithByteOrderMark(const ProgramUnderTest& program, const ScratchDirectory& directory);
// Each input's first name in code page 852 letters that UTF-8 does not take.
void codePage852Names(const ProgramUnderTest& program, const ScratchDirectory& directory);
