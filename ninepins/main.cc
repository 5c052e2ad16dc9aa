#include "ninepins/run.h"

int main() {
  runNinepins();
}
