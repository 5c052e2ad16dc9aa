#include <gtest/gtest.h>
#include "testing/program_runs.h"
TEST(Windows, Placeholder) {}
