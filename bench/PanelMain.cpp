// The main of the benchmark programs whose sources share the panel host (PanelBenchHost.h).

#include "PanelBenchHost.h"

int main(int argc, char** argv)
{
    return RunPanelBenchmarks(argc, argv);
}
