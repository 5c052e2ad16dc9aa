#include "common/arguments.h"
#include "triathlon/run.h"

int main(int argc, char** argv) {
  answerCommandLine(argc, argv);
  runTriathlon();
}
