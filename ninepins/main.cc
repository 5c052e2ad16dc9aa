/*
 * Hands the arguments to answerCommandLine before runNinepins starts the run.
 */
#include "run/arguments.h"
#include "ninepins/run.h"
#include "ninepins/usage.h"

int main(int argc, char** argv) {
  answerCommandLine(argc, argv, programUsage);
  runNinepins();
}
