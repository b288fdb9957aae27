// Tagged frames and their pictures in the update pass, and showing or hiding a spline.
// Frames are not brought up to date yet: each one met is logged and left as it is, so a
// run's log says which frames it did not look at.

#include "TBUpdateDocumentTagProcessor.h"

#include "ITBPageItemData.h"

bool16 TBUpdateDocumentTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    if (data) LogTag(data, "Tagged frames are not updated yet");
    return kTrue;
}

bool16 TBUpdateDocumentTagProcessor::ProcessUnadornedFrame(const UIDRef&)
{
    return kTrue;
}

bool16 TBUpdateDocumentTagProcessor::ProcessScriptLabelFrame(const UIDRef&, const PMString&)
{
    return kTrue;
}

bool16 TBUpdateDocumentTagProcessor::ShowHideSpline(const UIDRef&, bool16)
{
    LogMessage("Showing and hiding page items is not available yet");
    return kFalse;
}
