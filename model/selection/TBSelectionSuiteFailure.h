#pragma once
// How a concrete suite ends an operation that raised an error: the user is shown its
// message and the operation answers failure (1). The suite's command sequence, a scope of
// the operation, has already rolled back or does so as the operation returns.

#include "base/BaseTypes.h"

class TBError;

namespace TBSelectionSuiteFailure {
ErrorCode Report(const TBError& error);
}  // namespace TBSelectionSuiteFailure
