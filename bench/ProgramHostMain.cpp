// The main of the benchmark programs whose sources keep a program host (BenchHost.h).

#include "BenchHost.h"

int main(int argc, char** argv)
{
    return RunBenchmarksWithProgramHost(argc, argv);
}
