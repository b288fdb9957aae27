#pragma once
// An update of a selection with or without its summary: with, the run counts into one
// statistics object and its document message is shown in an information alert afterwards,
// whatever the run returned; without, nothing is counted and nothing shown.

#include "base/BaseTypes.h"

#include <functional>

class TBUpdateDocumentStats;

namespace TBUpdateSummary {

ErrorCode Run(bool16 showSummary, const std::function<ErrorCode(TBUpdateDocumentStats*)>& update);

}  // namespace TBUpdateSummary
