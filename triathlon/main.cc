#include "common/arguments.h"
#include "triathlon/usage.h"
#include "triathlon/run.h"

int main(int argc, char** argv) {
  answerCommandLine(argc, argv, programUsage);
  runTriathlon();
}
