#include "c1541.h"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return c1541::run(args, std::cout, std::cerr);
}
