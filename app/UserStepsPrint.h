#pragma once
// What a run with a --user file tells its user by default: each line of the file the run
// took, by its number and as written (a refused one with why), and under it the alerts with
// their answers, the choosers, dialogs and refused steps it brought, from the user's record;
// --trace prints the record itself instead.

#include "user/HeadlessUser.h"
#include "user/UserEvent.h"

#include <iosfwd>
#include <vector>

// `told` the lines in the order they ran; `record` the user's record of the run.
void PrintUserSteps(const std::vector<UserEvent>& record, const std::vector<HeadlessUser::LineRun>& told,
                    std::ostream& out);
