#include "TBSetPageItemErrorCmd.h"

#include "ITBPageItemData.h"
#include "ITBSetPageItemErrorCmdData.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBSetPageItemErrorCmd, kTBSetPageItemErrorCmdImpl)

void TBSetPageItemErrorCmd::Do()
{
    InterfacePtr<ITBSetPageItemErrorCmdData> data(this, IID_ITBSETPAGEITEMERRORCMDDATA);
    const UIDList* items = GetItemList();
    if (!data || !items) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    for (int32 i = 0; i < items->Length(); ++i) {
        InterfacePtr<ITBPageItemData> tag(items->GetRef(i), IID_ITBPAGEITEMDATA);
        if (!tag) {
            ErrorUtils::PMSetGlobalErrorCode(kFailure);
            return;
        }
        tag->SetError(data->GetError());
    }
}
