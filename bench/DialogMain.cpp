// The main of the benchmark programs whose sources keep a host of their own (BenchHostTurn.h).

#include "BenchHostTurn.h"
#include "BenchMain.h"

int main(int argc, char** argv)
{
    return RunBenchmarksThen(argc, argv, EndKeptHost);
}
