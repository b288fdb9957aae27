// Form fields' values and their Go To URL behaviours: data only, kept with the document and
// changed by undoable commands.

#include "layout/IBehaviorList.h"
#include "layout/IFormFieldUtils.h"
#include "layout/IFormFieldValue.h"
#include "layout/IGotoURLBehaviorData.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

#include <vector>

namespace {

// Keeps form field values, lists of behaviour UIDs and Go To URLs as persistent data, and changes
// values and URLs through commands. Each persistent class calls PreDirty before its member changes
// and uses one ReadWrite for both loading and saving. FormFieldUtils::SetValue puts the new text
// on a command, whose Do passes it to the field's IFormFieldValue. The URL command carries its new
// URL in the same implementation that a behaviour stores it in, so Do merely copies from one to
// the other.
class FormFieldValue : public CPMUnknown<IFormFieldValue> {
public:
    explicit FormFieldValue(IPMUnknown* boss) : CPMUnknown<IFormFieldValue>(boss) {}

    const PMString& GetValue() const override { return fValue; }
    void SetValue(const PMString& value) override
    {
        // An equal value returns before PreDirty, so setting the same text again does not mark the
        // object as changed.
        if (value == fValue) return;
        PreDirty();
        fValue = value;
    }
    void ReadWrite(IPMStream* stream, ImplementationID) { fValue.ReadWrite(stream); }

private:
    PMString fValue;
};

class BehaviorList : public CPMUnknown<IBehaviorList> {
public:
    explicit BehaviorList(IPMUnknown* boss) : CPMUnknown<IBehaviorList>(boss) {}

    int32 GetBehaviorCount() const override { return static_cast<int32>(fBehaviors.size()); }
    UID GetNthBehaviorUID(int32 index) const override
    {
        // An index out of range gives kInvalidUID: with two behaviours, 0 and 1 find an entry,
        // while -1 and 2 do not.
        return index >= 0 && index < GetBehaviorCount() ? fBehaviors[static_cast<size_t>(index)] : kInvalidUID;
    }
    void AddBehavior(UID behavior) override
    {
        PreDirty();
        // Nothing is compared here: a UID added twice is listed twice, and indices follow the
        // order of adding.
        fBehaviors.push_back(behavior);
    }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // When writing, this size is what gets stored; when reading, the transfer replaces it with
        // the stored count.
        int32 count = GetBehaviorCount();
        stream->XferInt32(count);
        // The check has to come before assign, which allocates whatever the count says; a negative
        // count cast to size_t would become enormous.
        if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
        // Drops the old entries and makes room for the stored ones, so that the loop below serves
        // both directions. A stored count of 3 gives three kInvalidUID entries, which the loop
        // then overwrites.
        if (stream->IsReading()) fBehaviors.assign(static_cast<size_t>(count), kInvalidUID);
        for (UID& behavior : fBehaviors) stream->XferReference(behavior);
    }

private:
    std::vector<UID> fBehaviors;
};

class GotoURLBehaviorData : public CPMUnknown<IGotoURLBehaviorData> {
public:
    explicit GotoURLBehaviorData(IPMUnknown* boss) : CPMUnknown<IGotoURLBehaviorData>(boss) {}

    const PMString& GetURL() const override { return fURL; }
    void SetURL(const PMString& url) override
    {
        if (url == fURL) return;
        PreDirty();
        fURL = url;
    }
    void CopyFrom(const IGotoURLBehaviorData* other) override
    {
        // A null source leaves the URL as it was. Going through SetURL keeps its equality test and
        // its PreDirty call.
        if (other) SetURL(other->GetURL());
    }
    void ReadWrite(IPMStream* stream, ImplementationID) { fURL.ReadWrite(stream); }

private:
    PMString fURL;
};

class SetFormFieldValueCmd : public Command {
public:
    explicit SetFormFieldValueCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Set Form Field Value", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        InterfacePtr<IStringData> value(this, IID_ISTRINGDATA);
        const UIDList& items = GetItemListReference();
        // The first pass only checks and the second only writes, so if the last of three items is
        // not a form field, none of them changes. The second pass relies on this and uses its
        // pointers untested. An empty list passes through both loops without change or error.
        for (int32 i = 0; i < items.Length(); ++i)
            if (!value || !InterfacePtr<IFormFieldValue>(items.GetRef(i), IID_IFORMFIELDVALUE)) return Fail();
        for (int32 i = 0; i < items.Length(); ++i)
            InterfacePtr<IFormFieldValue>(items.GetRef(i), IID_IFORMFIELDVALUE)->SetValue(value->Get());
    }
};

class ChangeGotoURLBehaviorCmd : public Command {
public:
    explicit ChangeGotoURLBehaviorCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Change Go To URL", PMString::kDontTranslateDuringCall); }
    void Do() override
    {
        // This is the command's own copy of the data, the source; the interfaces queried from the
        // items below are the targets.
        InterfacePtr<IGotoURLBehaviorData> data(this, IID_IGOTOURLBEHAVIORDATA);
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i)
            if (!data || !InterfacePtr<IGotoURLBehaviorData>(items.GetRef(i), IID_IGOTOURLBEHAVIORDATA)) return Fail();
        for (int32 i = 0; i < items.Length(); ++i)
            InterfacePtr<IGotoURLBehaviorData>(items.GetRef(i), IID_IGOTOURLBEHAVIORDATA)->CopyFrom(data);
    }
};

class FormFieldUtils : public CPMUnknown<IFormFieldUtils> {
public:
    explicit FormFieldUtils(IPMUnknown* boss) : CPMUnknown<IFormFieldUtils>(boss) {}

    PMString GetValue(const UIDRef& formField) const override
    {
        InterfacePtr<IFormFieldValue> value(formField, IID_IFORMFIELDVALUE);
        // An item without the interface reads as an empty string, just like a field whose value is
        // empty.
        return value ? value->GetValue() : PMString();
    }
    ErrorCode SetValue(const UIDRef& formField, const PMString& text) const override
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetFormFieldValueCmdBoss));
        InterfacePtr<IStringData> value(command, IID_ISTRINGDATA);
        if (!command || !value) return kFailure;
        // Text and item list must both be set before ProcessCommand, since Do takes its input from
        // the command alone.
        value->Set(text);
        command->SetItemList(UIDList(formField));
        return CmdUtils::ProcessCommand(command);
    }
};

const PlugInResources& GetFormFieldResources()
{
    // Built once, on the first call, and then shared by reference. The line at the end of the file
    // passes on the function's address, not the table.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host form fields and behaviours";
        r.fClasses = {
            {kGotoURLBehaviorBoss, kInvalidClass, {{IID_IGOTOURLBEHAVIORDATA, kGotoURLBehaviorDataImpl}}},
            {kSetFormFieldValueCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetFormFieldValueCmdImpl}, {IID_ISTRINGDATA, kStringDataImpl}}},
            {kChangeGotoURLBehaviorCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kChangeGotoURLBehaviorCmdImpl}, {IID_IGOTOURLBEHAVIORDATA, kGotoURLBehaviorDataImpl}}},
        };
        // Unlike the classes above, these entries add interfaces to bosses that this table does
        // not define.
        r.fAddIns = {
            {kMultiStateObjectItemBoss,
             {{IID_IFORMFIELDVALUE, kFormFieldValueImpl}, {IID_IBEHAVIORLIST, kBehaviorListImpl}}},
            {kUtilsBoss, {{IID_IFORMFIELDUTILS, kFormFieldUtilsImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// The persistent macro is used for the three classes that define ReadWrite; the commands and the
// utility store nothing and take the plain one.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(FormFieldValue, kFormFieldValueImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(BehaviorList, kBehaviorListImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(GotoURLBehaviorData, kGotoURLBehaviorDataImpl)
REGISTER_HOST_IMPLEMENTATION(SetFormFieldValueCmd, kSetFormFieldValueCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ChangeGotoURLBehaviorCmd, kChangeGotoURLBehaviorCmdImpl)
REGISTER_HOST_IMPLEMENTATION(FormFieldUtils, kFormFieldUtilsImpl)

[[maybe_unused]] static const bool gFormFieldResourcesAdded = AddHostResources(&GetFormFieldResources);
