#include "triathlon/run.h"

int main() {
  runTriathlon();
}
