// The view utilities' operations whose families are not in this build: each raises
// "... is not available yet" rather than give an answer a caller could take for real.

#include "TBDSVUtils.h"

#include "TBError.h"
#include "TBID.h"

namespace {

[[noreturn]] void NotAvailable(const char* operation)
{
    PMString message("ITBDSVUtils::");
    message.Append(operation);
    message.Append(" is not available yet.");
    throw TBError(kTBUnexpectedErr, message, kTrue);
}

}  // namespace

int16 TBDSVUtils::PasteSelection()
{
    NotAvailable("PasteSelection");
}

bool16 TBDSVUtils::CanPaste()
{
    NotAvailable("CanPaste");
}

