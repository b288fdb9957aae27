/*
 * Sets one label on a list of items as a command. The data object carries the key and the value,
 * and Do writes them to each item. A caller must fill in the data and the item list before
 * processing, as ScriptUtils::SetScriptLabel does.
 */
#include "scripting/IScriptLabel.h"
#include "scripting/ISetScriptLabelCmdData.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class SetScriptLabelCmdData : public CPMUnknown<ISetScriptLabelCmdData> {
public:
    explicit SetScriptLabelCmdData(IPMUnknown* boss) : CPMUnknown<ISetScriptLabelCmdData>(boss) {}

    void Set(const PMString& key, const PMString& value) override
    {
        fKey = key;
        fValue = value;
    }
    const PMString& GetKey() const override { return fKey; }
    const PMString& GetValue() const override { return fValue; }

private:
    PMString fKey;
    PMString fValue;
};

class SetScriptLabelCmd : public Command {
public:
    explicit SetScriptLabelCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Set Label", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        // The data interface sits on the same object as the command, so it is reached by querying
        // this.
        InterfacePtr<ISetScriptLabelCmdData> data(this, IID_ISETSCRIPTLABELCMDDATA);
        const UIDList& items = GetItemListReference();
        // Do returns nothing, so failure is told through the global error code. An empty item list
        // counts as a failure, not as a command with nothing to do.
        if (!data || items.IsEmpty()) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<IScriptLabel> label(items.GetRef(i), IID_ISCRIPTLABEL);
            // The processor reverts the labels already set.
            if (!label) return ErrorUtils::PMSetGlobalErrorCode(kFailure);
            // An item that already has this value for the key is not marked dirty, since SetTag
            // returns early.
            label->SetTag(data->GetKey(), data->GetValue());
        }
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SetScriptLabelCmdData, kSetScriptLabelCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(SetScriptLabelCmd, kSetScriptLabelCmdImpl)
