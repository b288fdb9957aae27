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














void TBTagUtils::UpdatePagePositionsForBook(IBook*, const Documents&, const UIDRef&, ITBProductGroupWrapper*, const PMString&, const PMString&, const PMString&, const PMString&, eOccuranceType, eTagType, const PMString&, eTagOrigin) const
{
    NotAvailable("UpdatePagePositionsForBook");
}

void TBTagUtils::UpdatePagePositionsForBook(IBook*, const Documents&, const UIDRef&, const Keys&, const PMString&, const PMString&, const PMString&, const PMString&, eOccuranceType, eTagType, const PMString&, eTagOrigin) const
{
    NotAvailable("UpdatePagePositionsForBook");
}



void TBTagUtils::UpdatePageNumbersFromBook(bool16, bool16, const UIDRef&, IBook*, const Documents&, ITBProductGroupWrapper*, const PMString&, eOccuranceType, eTagType, const PMString&)
{
    NotAvailable("UpdatePageNumbersFromBook");
}

void TBTagUtils::UpdatePageNumbersFromBook(bool16, bool16, const UIDRef&, IBook*, const Documents&, const Keys&, const PMString&, eOccuranceType, eTagType, const PMString&)
{
    NotAvailable("UpdatePageNumbersFromBook");
}

void TBTagUtils::UpdateBook(IBook*, const Documents&, PMString&)
{
    NotAvailable("UpdateBook");
}

void TBTagUtils::UpdateBookPanelSelection(ITBProductGroupWrapper*, IBook*, const Documents&, PMString&)
{
    NotAvailable("UpdateBookPanelSelection");
}








void TBTagUtils::ReplaceFieldsForBook(IBook*, ITBProject*, const Keys&, const Keys&, const Documents&, PMString&)
{
    NotAvailable("ReplaceFieldsForBook");
}

void TBTagUtils::UpdateFurnitureForBook(IBook*, const Documents&, const bool16*)
{
    NotAvailable("UpdateFurnitureForBook");
}

void TBTagUtils::AdoptForBook(IBook*, const Documents&, ITBProject*, bool16, bool16)
{
    NotAvailable("AdoptForBook");
}

void TBTagUtils::ReportForBook(IBook*)
{
    NotAvailable("ReportForBook");
}

void TBTagUtils::SpaceUsageReportForBook(IBook*)
{
    NotAvailable("SpaceUsageReportForBook");
}

void TBTagUtils::SynchronizeFormattingRules(IBook*)
{
    NotAvailable("SynchronizeFormattingRules");
}









void TBTagUtils::DoCollectCustomRelinkTagData(ITBProject*, const UIDRef&, TBRefCountedList<TBCustomRelinkTagData>&)
{
    NotAvailable("DoCollectCustomRelinkTagData");
}

void TBTagUtils::DoCustomRelink(ITBProject*, const UIDRef&, TBRefCountedList<TBCustomRelinkTagData>&, int16, const PMString&, int32)
{
    NotAvailable("DoCustomRelink");
}

void TBTagUtils::DoCustomRelinkMenuOption(ITBProject*, const UIDRef&, const IDFile&)
{
    NotAvailable("DoCustomRelinkMenuOption");
}

void TBTagUtils::UpdatePanelForBook(IBook*, const Documents&, const UIDRef&, const Keys&) const
{
    NotAvailable("UpdatePanelForBook");
}

bool16 TBTagUtils::DoCustomRelink(ITBProject*, const UIDRef&, const PMString&, PMString&)
{
    NotAvailable("DoCustomRelink");
}


void TBTagUtils::RemoveFieldMarkersForBook(IBook*, const Documents&, ITBProductGroupWrapper*)
{
    NotAvailable("RemoveFieldMarkersForBook");
}












