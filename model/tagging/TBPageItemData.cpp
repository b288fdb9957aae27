/*
 * Holds the tag of one page item and keeps it in step with the document, with scripts and with the
 * stream. The setters go through Store, which marks the object dirty only on a real change.
 * Scripts see the tag as a list of strings: ScriptingOut builds it from the fields, and
 * ScriptingIn turns a non-empty list into a set-page-item-data command for this same item.
 * ReadWrite carries the fields both ways in one fixed order.
 */
#include "TBPageItemData.h"

#include "ITBCommands.h"
#include "ITBSetPageItemDataCmdData.h"

#include "base/IPMStream.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBPageItemData, kTBPageItemDataImpl)

namespace {

constexpr int16 kStreamVersion = 2;
// The first string of a script's list: the version of the list's layout.
const char* const kScriptingVersion = "2";

bool ReadsAsNumber(const PMString& text, int32& value)
{
    bool failed = false;
    value = text.GetAsNumber(&failed);
    return !failed;
}

bool16 Is(bool condition)
{
    return condition ? kTrue : kFalse;
}

}  // namespace

TBPageItemData::TBPageItemData(IPMUnknown* boss) : CPMUnknown<ITBPageItemData>(boss) {}

// Equal values return early, so setting the same name twice does not dirty the item. PreDirty
// comes before the assignment, while the field still holds its old value.
template <class T>
void TBPageItemData::Store(T& field, const T& value)
{
    if (field == value) return;
    PreDirty();
    field = value;
}

void TBPageItemData::SetProjectName(const PMString& name)
{
    Store(fProjectName, name);
}

void TBPageItemData::SetUniqueIdentifier(const PMString& key)
{
    Store(fUniqueIdentifier, key);
}

void TBPageItemData::SetFieldName(const PMString& name)
{
    Store(fFieldName, name);
}

void TBPageItemData::SetType(eType type)
{
    Store(fType, type);
}

void TBPageItemData::SetError(eErrorFlag error)
{
    Store(fError, error);
}

void TBPageItemData::SetSpiderImport(bool16 spiderImport)
{
    Store(fSpiderImport, spiderImport);
}

bool16 TBPageItemData::IsFieldOrSpecifier() const
{
    return Is(fType == kFieldFrame || fType == kFieldSpecifierFrame);
}

bool16 TBPageItemData::IsFieldOrLockedField() const
{
    return Is(fType == kFieldFrame || fType == kLockedFieldFrame);
}

bool16 TBPageItemData::IsField() const
{
    return Is(fType == kFieldFrame);
}

// All three names are needed, so a specifier that carries just a field name has no record data.
bool16 TBPageItemData::HasRecordData() const
{
    return Is(!fProjectName.IsEmpty() && !fUniqueIdentifier.IsEmpty() && !fFieldName.IsEmpty());
}

void TBPageItemData::ScriptingOut(K2Vector<PMString>& out) const
{
    out.clear();
    // Other types give an empty list, which ScriptingIn reads back as untagged.
    if (fType != kFieldFrame && fType != kFieldSpecifierFrame && fType != kLockedFieldFrame) return;
    out.push_back(PMString(kScriptingVersion));
    out.push_back(PMString::AsNumber(static_cast<int32>(fType)));
    // A specifier gives three strings (version, type, field name), the other two types six, with
    // the import flag last. ScriptingIn tests for these same lengths.
    if (fType == kFieldSpecifierFrame) {
        out.push_back(fFieldName);
        return;
    }
    out.push_back(fProjectName);
    out.push_back(fUniqueIdentifier);
    out.push_back(fFieldName);
    out.push_back(PMString(fSpiderImport ? "1" : "0"));
}

bool16 TBPageItemData::ScriptingIn(const K2Vector<PMString>& in)
{
    if (in.empty()) {
        SetType(kUntagged);
        SetProjectName(PMString());
        SetUniqueIdentifier(PMString());
        SetFieldName(PMString());
        SetSpiderImport(kFalse);
        return kTrue;
    }
    int32 version = 0;
    int32 type = 0;
    // The length test must stay first, as it keeps in[0] and in[1] from being read in a list of
    // one string.
    if (in.size() < 2 || !ReadsAsNumber(in[0], version) || !ReadsAsNumber(in[1], type)) return kFalse;

    const UIDRef item = ::GetUIDRef(this);
    Utils<ITBCommands> commands;
    if (!commands) return kFalse;
    InterfacePtr<ICommand> command;
    if ((type == kFieldFrame || type == kLockedFieldFrame) && in.size() >= 6) {
        command.reset(commands->QueryTBSetPageItemDataCmd(item, in[2], in[3], in[4], in[5] == PMString("1")));
        // The command tags as a field; a locked tag stays locked.
        InterfacePtr<ITBSetPageItemDataCmdData> data(command, IID_ITBSETPAGEITEMDATACMDDATA);
        if (data) data->SetType(static_cast<eType>(type));
    } else if (type == kFieldSpecifierFrame && in.size() >= 3) {
        command.reset(commands->QueryTBSetPageItemDataCmd(item, in[2], PMString()));
    }
    // Still empty for an unlisted type or a list too short for its type, for example a field with
    // five strings.
    if (!command) return kFalse;
    // A script learns nothing of a failed command; the data then stays as it was.
    commands->ProcessCommand(command);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}

void TBPageItemData::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kStreamVersion;
    stream->XferInt16(version);
    fProjectName.ReadWrite(stream);
    fUniqueIdentifier.ReadWrite(stream);
    fFieldName.ReadWrite(stream);
    // The enums travel as int32 locals because the same calls read and write. On reading, the
    // casts at the end take the new values over; on writing they change nothing.
    int32 type = fType;
    int32 error = fError;
    stream->XferInt32(type);
    stream->XferInt32(error);
    // Reading has replaced the local version with the stream's own. A version 1 stream holds no
    // flag, so trying to read one would run past this object's data.
    if (!stream->IsReading() || version > 1) {
        stream->XferBool(fSpiderImport);
    } else {
        fSpiderImport = kFalse;
    }
    fType = static_cast<eType>(type);
    fError = static_cast<eErrorFlag>(error);
}
