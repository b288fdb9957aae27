/*
 * Writes the same key and value pairs into the script label of each listed item that has one. The
 * pairs come from the command's own string list, which must be filled before the command runs.
 */
#include "TBSetTableScriptLabelCmd.h"

#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/IScriptLabel.h"

REGISTER_IMPLEMENTATION(TBSetTableScriptLabelCmd, kTBSetTableScriptLabelCmdImpl)

TBSetTableScriptLabelCmd::TBSetTableScriptLabelCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

PMString TBSetTableScriptLabelCmd::CreateName()
{
    return PMString("kTBSetTableScriptLabelCmd");
}

void TBSetTableScriptLabelCmd::Do()
{
    InterfacePtr<IStringListData> data(this, IID_ISTRINGLISTDATA);
    const UIDList& items = GetItemListReference();
    if (data) {
        const K2Vector<PMString>& pairs = data->Get();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IScriptLabel> label(items.GetRef(i), IID_ISCRIPTLABEL);
            if (!label) continue;
            // The bound needs a complete pair: of five strings, 0 with 1 and 2 with 3 are set, and
            // the fifth is passed over.
            for (int32 p = 0; p + 1 < pairs.Length(); p += 2) label->SetTag(pairs[p], pairs[p + 1]);
        }
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
