#include "common/arguments.h"
#include "ninepins/usage.h"
#include "ninepins/run.h"

int main(int argc, char** argv) {
  answerCommandLine(argc, argv, programUsage);
  runNinepins();
}
