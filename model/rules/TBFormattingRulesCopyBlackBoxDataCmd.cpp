// The copy-black-box-data command: the plug-in's black-box data of its source object (a
// story or a page item: the packed data source view of a rule-set story or a placed rule)
// replaces that of each listed object, bytes unread. A source without such data clears the
// targets' data; a source deleted meanwhile changes nothing.

#include "TBID.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

namespace {

// The plug-in's key among an object's black-box entries.
constexpr uint32 kPlugInBlackBoxKey = 0x53500;

class TBFormattingRulesCopyBlackBoxDataCmd : public Command {
public:
    explicit TBFormattingRulesCopyBlackBoxDataCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kRegularUndo); }

    Undoability GetUndoability() const override { return kRegularUndo; }

protected:
    PMString CreateName() override { return PMString("kTBFormattingRulesCopyBlackBoxDataCmdStringKey"); }

    void Do() override
    {
        InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
        if (!data) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const UIDRef source = data->Get();
        IDataBase* db = source.GetDataBase();
        if (!db) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        if (!DBUtils::IsValidDataBase(db) || !db->IsValidUID(source.GetUID()))
            return ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        InterfacePtr<IBlackBoxData> from(source, IID_IBLACKBOXDATA);
        if (!from) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        const std::vector<uint8> bytes =
            from->GetDataLength(kPlugInBlackBoxKey) > 0 ? from->GetEntry(kPlugInBlackBoxKey) : std::vector<uint8>();
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IBlackBoxData> to(items.GetRef(i), IID_IBLACKBOXDATA);
            if (!to) continue;
            to->RemoveEntry(kPlugInBlackBoxKey);
            if (!bytes.empty()) to->SetEntry(kPlugInBlackBoxKey, bytes);
        }
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBFormattingRulesCopyBlackBoxDataCmd, kTBFormattingRulesCopyBlackBoxDataCmdImpl)
