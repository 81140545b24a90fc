// Writes a synthetic element catalogue: kv_synthetic_catalogue <file> [count] [seed]
#include <cstdio>
#include <cstdlib>

#include "SyntheticCatalogue.h"

// Passes the command line to WriteCatalogue and exits with 2 without a file name, 1 on failure.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <file> [count (30000)] [seed]\n", argv[0]);
    return 2;
  }
  int count = argc > 2 ? std::atoi(argv[2]) : 30000;
  uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20240410;
  // A count like "abc" becomes 0 through atoi and stops here before the file is opened.
  if (count <= 0 || !synthetic::WriteCatalogue(argv[1], count, seed)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
