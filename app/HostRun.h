#pragma once
// Starting the host for a job: the sandbox (a fresh temporary one unless given), the
// plug-ins, and a banner of what was started.

#include "Jobs.h"
#include "testing/HeadlessHost.h"

#include <memory>
#include <ostream>

std::unique_ptr<HeadlessHost> StartHostForJob(const JobOptions& options, std::ostream& out);
