#include <cstdio>

#include "core/app_info.h"

int main() {
  std::printf("%s %s\n", everyfix::kGameName, everyfix::gameVersion());
  return 0;
}
