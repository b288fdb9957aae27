#pragma once
// Finishes the start-up once the host is idle: closes the data sources no view uses.

#include "ITBIdleProcess.h"

class TBPostStartupIdler : public ITBIdleProcess {
public:
    // False, to be run again, while the workspace or its project manager is missing.
    bool16 Process() override;
};
