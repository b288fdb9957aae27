// The set-populate-on-drop command: whether items dropped into the document are populated
// with formatting rules, kept by its rule-set manager. It never fails and tells no one.

#include "ITBFormattingRuleSetMgr.h"
#include "TBID.h"
#include "commands/Command.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBFormattingRulesSetPopulateOnDragNDropCmd : public Command {
public:
    explicit TBFormattingRulesSetPopulateOnDragNDropCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        InterfacePtr<IBoolData> populate(this, IID_IBOOLDATA);
        const UIDList& items = GetItemListReference();
        InterfacePtr<ITBFormattingRuleSetMgr> sets(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0),
                                                   IID_ITBFORMATTINGRULESETMGR);
        if (populate && sets) sets->SetShouldPopulateOnDrop(populate->Get());
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesSetPopulateOnDragNDropCmd, kTBFormattingRulesSetPopulateOnDragNDropCmdImpl)
