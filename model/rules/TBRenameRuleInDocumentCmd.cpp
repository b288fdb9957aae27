// The rename-rule-in-document command: a folder rule got a new name, so the document's
// record markers and page items that name the old one follow.

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBRuleNotification.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBRenameRuleInDocumentCmd : public Command {
public:
    explicit TBRenameRuleInDocumentCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Rename Rule", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        const UIDRef document = items.IsEmpty() ? UIDRef::gNull : items.GetRef(0);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
        InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<IStringData> oldName(this, IID_ISTRINGDATA);
        InterfacePtr<IWideStringData> newName(this, IID_IWIDESTRINGDATA);
        if (!sets || !rules || !oldName || !newName) return;
        const ErrorCode result = rules->RenameRuleInDocument(WideString(oldName->Get()), newName->Get());
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(result);
    }
    void DoNotify() override
    {
        NotifyRulesModelChange(GetItemListReference(), kTBRulePropertyChangedMsg, IID_ITBFORMATTINGRULESMGR, this);
        NotifyRulesModelChange(GetItemListReference(), kTBRulePropertyChangedMsg, IID_ITBFORMATTINGRULESETMGR, this);
        // Panels of the workspace show which rule a frame names: they hear of it too.
        NotifyPageItemDataChange(GetItemListReference(), kTBRulePropertyChangedMsg, this);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBRenameRuleInDocumentCmd, kTBRenameRuleInDocumentCmdImpl)
