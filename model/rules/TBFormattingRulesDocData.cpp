// ITBFormattingRulesDocData on the document (persistent) and on its set command. Stream: an
// int32 written as 0 and ignored, the default data source, the adornment display.

#include "ITBCommands.h"
#include "ITBFormattingRulesDocData.h"
#include "base/IPMStream.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// Holds the settings in two roles: on the document they are the stored values, on the command the
// new values plus a mask of those that count. The ProcessSet methods fill a command through this
// same interface and process it, and Copy takes over the flagged values only.
class TBFormattingRulesDocData : public CPMUnknown<ITBFormattingRulesDocData> {
public:
    explicit TBFormattingRulesDocData(IPMUnknown* boss) : CPMUnknown<ITBFormattingRulesDocData>(boss) {}

    int32 GetValidFields() const override { return fValidFields; }
    void SetValidFields(int32 fields) override { fValidFields = static_cast<int16>(fields); }
    const WideString& GetDefaultDataSource() const override { return fDefaultDataSource; }
    void SetDefaultDataSource(const WideString& name) override
    {
        // Setting the value already held returns before PreDirty, so it does not mark the object
        // as changed.
        if (fDefaultDataSource == name) return;
        PreDirty();
        fDefaultDataSource = name;
    }
    ErrorCode ProcessSetDefaultDataSourceCmd(const WideString& name) override
    {
        return ProcessSetCmd([&](ITBFormattingRulesDocData* data) {
            // Replaces the initial mask, which has every bit set. Otherwise Copy would also take
            // the command's own adornment display, kRuleLabelsShown by default, over the one in
            // the target.
            data->SetValidFields(kValidDefaultDataSource);
            data->SetDefaultDataSource(name);
        });
    }
    ErrorCode ProcessSetAdornmentDisplayCmd(eAdornmentDisplay display) override
    {
        return ProcessSetCmd([&](ITBFormattingRulesDocData* data) {
            data->SetValidFields(kValidAdornmentDisplay);
            data->SetAdornmentDisplay(display);
        });
    }
    void SetAdornmentDisplay(eAdornmentDisplay display) override
    {
        if (fAdornmentDisplay == display) return;
        PreDirty();
        fAdornmentDisplay = display;
    }
    eAdornmentDisplay GetAdornmentDisplay() const override { return fAdornmentDisplay; }
    void Copy(const ITBFormattingRulesDocData* other) override
    {
        if (!other) return;
        // The mask read is the source's, not this object's. Going through the setters keeps their
        // equality test and PreDirty.
        if (other->GetValidFields() & kValidDefaultDataSource) SetDefaultDataSource(other->GetDefaultDataSource());
        if (other->GetValidFields() & kValidAdornmentDisplay) SetAdornmentDisplay(other->GetAdornmentDisplay());
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int32 unused = 0;
        // Reading must still consume these four bytes, or the string after them would start too
        // early.
        stream->XferInt32(unused);
        fDefaultDataSource.ReadWrite(stream);
        int32 display = fAdornmentDisplay;
        stream->XferInt32(display);
        // On reading this takes the loaded value; on writing it puts back the value just written.
        fAdornmentDisplay = static_cast<eAdornmentDisplay>(display);
    }

private:
    template <class Fill>
    ErrorCode ProcessSetCmd(Fill fill)
    {
        const UIDRef self = ::GetUIDRef(this);
        IDataBase* db = self.GetDataBase();
        if (!db || self.GetUID() == kInvalidUID || db->GetRootUID() == kInvalidUID) return kFailure;
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> command(commands ? commands->QueryTBSetRulesDocDataCmd(UIDRef(db, db->GetRootUID()))
                                                : nullptr);
        InterfacePtr<ITBFormattingRulesDocData> data(command, IID_ITBFORMATTINGRULESDOCDATA);
        if (!command || !data) return kFailure;
        fill(data);
        // commands cannot be null here, since command would then be null and the test above would
        // have returned.
        return commands->ProcessCommand(command);
    }

    // As an int16 this is -1, which GetValidFields widens to an int32 with all bits set, so every
    // flag counts until SetValidFields narrows the mask. ReadWrite leaves it out of the stream.
    int16 fValidFields = static_cast<int16>(0xffff);
    WideString fDefaultDataSource;
    eAdornmentDisplay fAdornmentDisplay = kRuleLabelsShown;
};

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBFormattingRulesDocData, kTBFormattingRulesDocDataImpl)
