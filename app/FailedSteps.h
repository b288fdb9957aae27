#pragma once
// The steps of a job's run that failed: each error alert the user was shown goes with the step
// it came in, a line of the user's script or the job's own work, so that a run one of whose
// steps failed names them and ends with status 1 (make's model: the work went on, the run
// did not do it all).

#include "user/HeadlessUser.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace FailedSteps {

using LineListener = std::function<void(const HeadlessUser::LineRun&)>;

// `listener` as the line listener of a job, each line told also ending a step: the error
// alerts shown since the step before are that line's. Lines told one after the other with
// nothing done between (a menu line the line before it ran) are one step, named by the last.
LineListener Following(LineListener listener);

// What was shown so far is no step's: the host's start-up tells of the last run's settings (a
// workspace folder gone), which the job's own folder replaces.
void Forget();

// Ends the job's own step `step` (opening its data sources, running its script): the error
// alerts shown since the step before are its.
void EndStep(const std::string& step);

// The status of a job that answered `status`: 1 when a step failed, each failed step named on
// `err` with the errors it showed (those since the last step are `rest`'s); else `status`.
int Finish(int status, const std::string& rest, std::ostream& err);

}  // namespace FailedSteps
