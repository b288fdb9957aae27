/*
 * Holds one title and streams it, marking the object as changed only when the title differs.
 */
#include "TBUIDialogTitleData.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBUIDialogTitleData, kTBUIDialogTitleDataImpl)

void TBUIDialogTitleData::SetTitle(const PMString& title)
{
    if (title == fTitle) return;
    // Called before the assignment, since the host must hear of a change to persistent data
    // beforehand.
    PreDirty();
    fTitle = title;
}

void TBUIDialogTitleData::ReadWrite(IPMStream* stream, ImplementationID)
{
    fTitle.ReadWrite(stream);
}
