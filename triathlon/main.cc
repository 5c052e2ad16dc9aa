/*
 * Hands the command line to answerCommandLine before runTriathlon starts the work.
 */
#include "run/arguments.h"
#include "triathlon/run.h"
#include "triathlon/usage.h"

int main(int argc, char** argv) {
  answerCommandLine(argc, argv, programUsage);
  runTriathlon();
}
