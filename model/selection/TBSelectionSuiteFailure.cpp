/*
 * Shows the error's own text, marked as not translatable, in an alert and hands back kFailure.
 */
#include "TBSelectionSuiteFailure.h"

#include "TBError.h"

#include "user/CAlert.h"

namespace TBSelectionSuiteFailure {

ErrorCode Report(const TBError& error)
{
    PMString message = error.GetErrorText();
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
    return kFailure;
}

}  // namespace TBSelectionSuiteFailure
