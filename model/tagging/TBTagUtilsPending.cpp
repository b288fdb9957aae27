// The operations whose families are not in this build yet: each raises "not available
// yet", so that no caller takes a made-up answer for a real one. An operation moves from
// here into its topic's file when its family arrives.

#include "TBTagUtils.h"

#include "TBError.h"
#include "TBID.h"

void TBTagUtils::NotAvailable(const char* operation)
{
    PMString message("ITBTagUtils::");
    message.Append(operation);
    message.Append(" is not available yet.");
    throw TBError(kTBUnexpectedErr, message, kTrue);
}

























































