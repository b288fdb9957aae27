#pragma once
// Rules about the state every command must leave, kept by the modules that know the model
// (layout: no item lies inside itself), installed from a static initialiser. They run at the
// end of every command's Do that succeeded, before DoNotify, and see what the command changed,
// made or deleted. A check that answers an error code fails the command: its changes are
// reverted as for any failed command, and the code is answered.
//
// Only changes the change journal records are seen: a database with undo support off keeps
// none, and a failed command's changes could not be reverted there anyway.

#include "base/BaseTypes.h"
#include "base/UID.h"

#include <vector>

namespace CommandResultChecks {
// `changed` as ChangeJournal::GetFrameObjects answers it for the command's frame; objects
// deleted since are among them.
using Check = ErrorCode (*)(const std::vector<UIDRef>& changed);

void Add(Check check);
// Every installed check in the order installed, up to the first that fails; kSuccess when
// none does. Called by the command processor.
ErrorCode Run(const std::vector<UIDRef>& changed);
}  // namespace CommandResultChecks
