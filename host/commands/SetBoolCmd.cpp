// The set-boolean command: sets one flag of an object (a book's option, a document's
// switch) through its IBoolData-shaped interface; and the persistent flag it usually sets.

#include "commands/Command.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ISetBoolCmdData.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <cstdio>

namespace {

// The command's arguments, kept on the same boss as SetBoolCmd: which object, which of its flag
// interfaces, and the new value.
class SetBoolCmdData : public CPMUnknown<ISetBoolCmdData> {
public:
    explicit SetBoolCmdData(IPMUnknown* boss) : CPMUnknown<ISetBoolCmdData>(boss) {}

    void Set(const UIDRef& target, PMIID flag, bool16 value) override
    {
        fTarget = target;
        fFlag = flag;
        // Reduces whatever non-zero value comes in to kTrue, so 5 is kept as kTrue.
        fValue = value ? kTrue : kFalse;
    }
    const UIDRef& GetTarget() const override { return fTarget; }
    PMIID GetFlag() const override { return fFlag; }
    bool16 GetValue() const override { return fValue; }

private:
    UIDRef fTarget;
    PMIID fFlag;
    bool16 fValue = kFalse;
};

class SetBoolCmd : public Command {
public:
    explicit SetBoolCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override
    {
        InterfacePtr<ISetBoolCmdData> data(this, IID_ISETBOOLCMDDATA);
        // The flag's ID is used as the interface to ask the target for, so one command serves
        // flags of different kinds. Missing data or a target without that interface leaves the
        // pointer null, and the test below covers both.
        InterfacePtr<IBoolData> flag(data ? data->GetTarget() : UIDRef(), data ? data->GetFlag() : PMIID());
        if (!flag) {
            // With eight hex digits the text takes 41 characters and its terminator, well within
            // the buffer.
            char text[96];
            std::snprintf(text, sizeof text, "The object has no flag 0x%x to set.",
                          static_cast<unsigned>(data ? data->GetFlag().Get() : 0));
            const PMString message(text, PMString::kDontTranslateDuringCall);
            // Do returns nothing, so the failure is reported through the global error code, with
            // no flag touched.
            ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
            return;
        }
        flag->Set(data->GetValue());
    }

    PMString CreateName() override { return FixedName("Set Option"); }
};

// A flag that journals its changes, for objects whose options are set by the command.
class PersistBoolData : public CPMUnknown<IBoolData> {
public:
    explicit PersistBoolData(IPMUnknown* boss) : CPMUnknown<IBoolData>(boss) {}

    void Set(bool16 value) override
    {
        const bool16 normal = value ? kTrue : kFalse;
        // Compares the normalized value: setting 7 on a flag that is already kTrue returns here,
        // and no change is journaled.
        if (normal == fValue) return;
        // Has to come before the assignment, while the object still holds the old value that an
        // undo brings back.
        PreDirty();
        fValue = normal;
    }
    bool16 Get() const override { return fValue; }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // A copy, because the stream takes the variable by reference and overwrites it when
        // reading. The version goes before the flag, and that order is the stored layout.
        int16 version = kVersion;
        stream->XferInt16(version);
        stream->XferBool(fValue);
    }

private:
    static constexpr int16 kVersion = 1;
    bool16 fValue = kFalse;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SetBoolCmdData, kSetBoolCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(SetBoolCmd, kSetBoolCmdImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PersistBoolData, kPersistBoolDataImpl)
