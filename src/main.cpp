#include <cstdio>

#include "shell/version.h"

int main() {
  std::puts(quillet::shell::VersionLine());
  return 0;
}
