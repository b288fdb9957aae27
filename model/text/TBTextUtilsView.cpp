// What the user sees of the text: field-marker adornments redrawn, a range selected, the
// text tool chosen.

#include "TBTextUtils.h"

#include "TBID.h"

#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

void TBTextUtils::RedrawTextFrames()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<ISubject> subject(front, IID_ISUBJECT);
    // The message the marker display's observers take as "markers shown or hidden".
    if (subject) subject->Change(kTBTagsViewingChangedMessage, IID_IPAGEITEMCHANGE_PROTOCOL, nullptr);
}

bool16 TBTextUtils::SelectText(const UIDRef& story, int32 start, int32 length)
{
    Utils<ISelectionUtils> selections;
    if (selections) selections->SelectText(story, start, length);
    return kTrue;
}

bool16 TBTextUtils::CenterTextSelectionInView()
{
    return kFalse;
}

bool16 TBTextUtils::SetTextToolMode()
{
    Utils<ISelectionUtils> selections;
    return selections && selections->SetTextToolMode() ? kTrue : kFalse;
}
