// Writes the benchmarks' project (100 question file sets unless told) into a
// folder and prints the project's path, for the benchmarks that run whole
// programs (bench/peers.sh).
//
//   write_bench_project FOLDER [SETS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchProject.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FOLDER [SETS]\n", argv[0]);
    return 2;
  }
  const int sets = argc == 3 ? std::atoi(argv[2]) : qv::bench::kSets;
  if (sets < 1) {
    std::fprintf(stderr, "%s: SETS must be a whole number of at least 1\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  std::printf("%s\n", qv::bench::WriteBenchProject(dir, sets).string().c_str());
  return 0;
}
