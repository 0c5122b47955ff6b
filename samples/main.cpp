// lx3d-sample DIR: writes the sample scene below DIR.
#include "samples/sample_scene.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lx3d-sample DIR\n");
    return 2;
  }
  std::string error;
  if (!lx3d::sample::writeSampleScene(lx3d::sample::describeSampleScene(), argv[1], error)) {
    std::fprintf(stderr, "lx3d-sample: %s\n", error.c_str());
    return 1;
  }
  std::printf("sample scene written to %s\n", argv[1]);
  return 0;
}
