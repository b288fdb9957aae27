// Versioned field families and the queries on them: finding the member of a placed field,
// the key of a record's counterpart in another version, and relinking to a version.

#include "TBVersionFamilies.h"

#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBLUARuns.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBVersionData.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>
#include <string>

namespace {

// What a document's own script may use to choose a member's version.
constexpr int32 kFamilyScriptAvailability = 0x90DC6;

// The helpers every family script may call, before the document's script itself.
constexpr const char* kFamilyScriptPrologue =
    "function field()     return FIELD.get():name();end\r"
    "function field_content(f)     return FIELD.get(f):content();end\r"
    "function slot_same(f)     v = FIELD.get(f):content();    if records:filter(f, v):size() == records:size() "
    "then return true end    return false;end\r"
    "function slot_count_matching(...)     return records:filter({...}):size();end\r"
    "function slot_versions(f,v)     return records:filter(f,v):size();end\r"
    "function slot_getversions()     local t = {};    for i = 1, records:size() do t[i] = "
    "records:getrecord(i):field(version_field):content() end    return t;end\r";

// Joins the three parts with NUL bytes so that they cannot run together: field "A1" at index 2 and
// field "A" at index 12 would both give "A12K" for key "K" if the parts were simply appended.
std::string MemberKey(const PMString& fieldName, int32 memberIndex, const PMString& key)
{
    return fieldName.GetUTF8String() + '\0' + std::to_string(memberIndex) + '\0' + key.GetUTF8String();
}

}  // namespace

PMString VersionedFieldFamilyMember::GetKey() const
{
    ITBRecord* record = GetRecord();
    return record ? record->GetUniqueIdentifier() : PMString();
}

// Returns a reference, so the case without a version record needs a string that outlives the call:
// the static empty one.
const PMString& VersionedFieldFamilyMember::GetOwnVersion() const
{
    static const PMString none;
    return fVersionRecord ? fVersionRecord->fSlot.GetVersion() : none;
}

// Only instances that still point at this member are cut loose; one that has been given another
// member keeps it.
VersionedFieldFamilyMember::~VersionedFieldFamilyMember()
{
    for (TBVersionedInstance* instance : fInstances)
        if (instance->fMember == this) instance->fMember = nullptr;
}

// A member's fFamily is a plain pointer that holds no count on the family, so it has to be cleared
// by hand here, or a member that outlives the family would follow a dangling pointer.
VersionedFieldFamily::~VersionedFieldFamily()
{
    for (VersionedFieldFamilyMember* member : fMembers)
        if (member->fFamily == this) member->fFamily = nullptr;
}

// Both links are tested because either destructor above can have cleared its own: an instance that
// outlived its member or family answers with an empty name.
PMString TBVersionedInstance::GetFieldName() const
{
    return fMember && fMember->fFamily ? fMember->fFamily->fFieldName : PMString();
}

// Unlike RegisterPlacedField, this sets no container and does not register the instance with the
// version data; it only lists the instance under the member.
TBVersionedInstance* VersionedFieldFamilyMember::AppendInstanceInVersion(const PMString& layerName)
{
    auto* instance = new TBVersionedInstance(layerName, this);
    fInstances.Append(instance);
    return instance;
}

bool16 VersionedFieldFamilyMember::RegisterPlacedField(TBVersionData& data, const PMString& key,
                                                       const PMString& layerName, ITBTagBoundsAttrData*,
                                                       ITBPageItemData* item, ITextModel* story)
{
    if (layerName.IsEmpty()) return kFalse;
    UIDRef container = UIDRef::gNull;
    // A story takes precedence over the item. With neither, the container stays the null
    // reference, which has no database and is refused below.
    if (story)
        container = data.GetTopLevelFrameOfStory(story);
    else if (item)
        container = data.GetTopLevelItem(::GetUIDRef(item));
    // Tested before the instance is created, so a refusal leaves nothing in fInstances to undo.
    if (!container.GetDataBase() || !TBVersionData::IsFrameChildOfSpread(container)) return kFalse;
    auto* instance = new TBVersionedInstance(layerName, this);
    // Must be set before the registration below, which is handed only the instance and has to find
    // the container there.
    instance->fContainer = container;
    fInstances.Append(instance);
    const bool16 registered = data.RegisterInstanceInContainer(instance);
    // Formatting rules are added whatever the registration answered, and the result is kTrue
    // either way: it tells that the member has kept the instance.
    data.AddFormattingRuleInstances(container, key, instance);
    (void)registered;
    return kTrue;
}

// With the common layer switched off the answer is kFalse, even if an instance carries that
// layer's name.
bool16 VersionedFieldFamilyMember::HasInstanceOnCommon(const TBVersionData& data) const
{
    if (!data.IsCommonLayerEnabled()) return kFalse;
    for (TBVersionedInstance* instance : fInstances)
        if (instance->fLayerName == data.GetCommonLayerName()) return kTrue;
    return kFalse;
}

// Works in two passes: the first creates a member for each record of the slot family at this
// member index and gathers contents and versions, the second settles each member's target version.
// A throw leaves the family partly filled, so the caller has to drop it.
VersionedFieldFamilyMember* VersionedFieldFamily::Initialize(TBVersionData& data, const PMString& key,
                                                             const PMString& fieldName, int32 memberIndex)
{
    fFieldName = fieldName;
    fMemberIndex = memberIndex;
    ITBRecord* record = data.FindRecordByKey(key);
    if (!record) throw TBError(kTBSpecialNameUnknownErr, fieldName);
    std::vector<VersionRecord*> family;
    data.GetVRecordsInFamily(data.FindVersionRecord(record), family);
    fAllSame = kFalse;
    fDecidedByScript = kFalse;
    PMString first;
    VersionedFieldFamilyMember* result = nullptr;
    for (VersionRecord* versionRecord : family) {
        // Records at another member index belong to a different family of the same field.
        if (data.GetVSlotMemberIndex(versionRecord) != fMemberIndex) continue;
        ITBField* field = versionRecord->fRecord->GetFieldByName(fieldName);
        if (!field) throw TBError(kTBSpecialNameUnknownErr, fieldName);
        auto* member = new VersionedFieldFamilyMember(this, versionRecord);
        fMembers.Append(member);
        if (versionRecord->fRecord->GetUniqueIdentifier() == key) result = member;
        // A deleted record keeps its member, which still gets a target version and can be found by
        // key, but its content and version do not count towards fValues and fRequiredVersions.
        if (versionRecord->fRecord->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        const PMString& content = field->GetFormattedContent();
        fValues.push_back(content);
        if (fMembers.Length() == 1) {
            first = content;
            fAllSame = kTrue;
        } else if (fAllSame && content != first) {
            fAllSame = kFalse;
        }
        const PMString& version = versionRecord->fSlot.GetVersion();
        // Keeps each version once, in order of first appearance.
        if (std::find(fRequiredVersions.begin(), fRequiredVersions.end(), version) == fRequiredVersions.end())
            fRequiredVersions.push_back(version);
    }
    // Needs a pass of its own: the custom script is given the records of the whole family, so
    // fMembers must be complete before the first member is decided.
    for (VersionedFieldFamilyMember* member : fMembers) {
        PMString chosen;
        if (data.DetermineOptimumVersionForFamilyMember(*this, *member, chosen)) {
            // One member decided by the script is enough to mark the whole family; the others may
            // still fall back to their own version.
            fDecidedByScript = kTrue;
            member->fTargetVersion = chosen;
        } else {
            member->fTargetVersion = member->GetOwnVersion();
        }
    }
    return result;
}

// Adds to `out` without clearing it, and skips versions already there: targets EN, DE, EN added to
// an empty list give EN, DE.
void VersionedFieldFamily::GetOptimumTargetVersionList(K2Vector<PMString>& out, bool16 onlyWithContent) const
{
    for (VersionedFieldFamilyMember* member : fMembers) {
        if (onlyWithContent) {
            ITBRecord* record = member->GetRecord();
            ITBField* field = record ? record->GetFieldByName(fFieldName) : nullptr;
            // The content tested is that of the member's own record, not of the version it
            // targets. Only a field that is found and empty drops the member.
            if (field && field->GetFormattedContent().IsEmpty()) continue;
        }
        if (std::find(out.begin(), out.end(), member->fTargetVersion) == out.end())
            out.push_back(member->fTargetVersion);
    }
}

// Matches by record pointer, not by key, and adds to what `out` already holds.
void VersionedFieldFamily::CollectInstancesForRecord(const ITBRecord* record,
                                                     TBRefCountedList<TBVersionedInstance>& out) const
{
    for (VersionedFieldFamilyMember* member : fMembers)
        if (member->GetRecord() == record) out.Append(member->fInstances);
}

int32 VersionedFieldFamily::GetAllInstances(TBRefCountedList<TBVersionedInstance>& out) const
{
    for (VersionedFieldFamilyMember* member : fMembers) out.Append(member->fInstances);
    return fMembers.Length();
}

bool16 VersionedFieldFamily::AnyInstancePlacedOn(const PMString& layerName) const
{
    for (VersionedFieldFamilyMember* member : fMembers)
        for (TBVersionedInstance* instance : member->fInstances)
            if (instance->fLayerName == layerName) return kTrue;
    return kFalse;
}

// ---- TBVersionData: families

ITBRecord* TBVersionData::FindRecordByKey(const PMString& key) const
{
    const auto found = fRecordByKey.find(key.GetUTF8String());
    return found == fRecordByKey.end() ? nullptr : found->second;
}

// A miss with `create` builds the whole family, not just one member: after a first call for one of
// three versions, calls for the other two find their members in the map. Without `create` a miss
// answers nil and changes nothing. A family that failed to build is not indexed, so the next call
// tries again.
VersionedFieldFamilyMember* TBVersionData::Find(const PMString& key, const PMString& field, bool16 create)
{
    ITBRecord* record = FindRecordByKey(key);
    if (!record) return nullptr;
    VersionRecord* versionRecord = FindVersionRecord(record);
    const int32 memberIndex = GetVSlotMemberIndex(versionRecord);
    if (!versionRecord || memberIndex < 0) return nullptr;
    // Families are indexed by field, member index and key, so a walk over many markers does
    // not scan every family for each.
    const auto found = fMemberOf.find(MemberKey(field, memberIndex, key));
    if (found != fMemberOf.end()) return found->second;
    return create ? NewVersionedFieldFamily(key, field, memberIndex) : nullptr;
}

// Goes through the family list by record pointer instead of using the key map, and builds the
// family when no member is found.
VersionedFieldFamilyMember* TBVersionData::FindFamilyMember(ITBRecord* record, const PMString& field)
{
    if (!record) return nullptr;
    for (VersionedFieldFamily* family : fFieldFamilies) {
        if (family->fFieldName != field) continue;
        for (VersionedFieldFamilyMember* member : family->fMembers)
            if (member->GetRecord() == record) return member;
    }
    return NewVersionedFieldFamily(record->GetUniqueIdentifier(), field, 0);
}

VersionedFieldFamilyMember* TBVersionData::NewVersionedFieldFamily(const PMString& key, const PMString& field,
                                                                   int32 memberIndex)
{
    auto* family = new VersionedFieldFamily;
    // Holds a count of its own while Initialize runs, so that the Release in the catch block gives
    // up a half-built family.
    family->AddRef();
    VersionedFieldFamilyMember* result = nullptr;
    try {
        result = family->Initialize(*this, key, field, memberIndex);
    } catch (const TBError& error) {
        family->Release();
        ReportFamilyError(error.GetErrorText());
        return nullptr;
    }
    // The list must hold the family before the local count is released below, since the loop after
    // that still reads its members.
    fFieldFamilies.Append(family);
    family->Release();
    for (VersionedFieldFamilyMember* member : family->fMembers) {
        // emplace leaves an existing entry alone, so the first member indexed under a key stays
        // the one that Find answers.
        fMemberOf.emplace(MemberKey(field, memberIndex, member->GetKey()), member);
        // A record has a member for each of its fields that has a family, hence a list per record.
        fMembersOfRecord[member->GetRecord()].push_back(member);
    }
    return result;
}

void TBVersionData::ReportFamilyError(const PMString& message)
{
    // One alert per refresh, however many placements fail; the first message stays the data
    // error so that the panel can tell it afterwards.
    if (fFamilyErrorReported) return;
    // Set before the alert opens, so a further failure reported while it is showing returns at
    // once.
    fFamilyErrorReported = true;
    // A data error recorded earlier keeps its text; the alert still shows the present message.
    if (!fHasError) {
        fHasError = kTrue;
        fErrorMessage = message;
    }
    CAlert::ErrorAlert(message);
}

// Runs the custom script for one member. kFalse means that no choice was made, `version` is
// untouched and the caller uses the member's own version; a failed run throws, which ends the
// building of the family.
bool16 TBVersionData::DetermineOptimumVersionForFamilyMember(VersionedFieldFamily& family,
                                                             VersionedFieldFamilyMember& member, PMString& version)
{
    if (IsFrameBased() || fCustomScript.IsEmpty()) return kFalse;
    Utils<ITBLUARuns> lua;
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(::CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBFieldDefinitionList> definitions(fLinkedProject, IID_ITBFIELDDEFINITIONLIST);
    if (!lua || !records) throw TBError(__FILE__, __LINE__);
    // The script sees every member's record, deleted ones included, whichever member is being
    // decided.
    for (VersionedFieldFamilyMember* each : family.fMembers) records->Append(each->GetRecord());
    ITBUtils::Variables variables;
    // The prologue's helpers read the variables under exactly these names: "records" in slot_same,
    // slot_count_matching, slot_versions and slot_getversions, "version_field" in the last of
    // them. Rename them only together.
    variables.push_back(TBLUARunValues::Variable(PMString("records"), records.get(), definitions.get()));
    variables.push_back(TBLUARunValues::Variable(PMString("version_field"), fVersionFieldName));
    // The script comes with the document or a versions settings file: it runs with the
    // restricted command set, reaches nothing of the system and is held to its limits.
    const std::string script = std::string(kFamilyScriptPrologue) + fCustomScript.GetUTF8String();
    ITBRecord* record = member.GetRecord();
    PMString result;
    const int16 ran = lua->RunCommand(
        PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, fLinkedProject, record,
        record ? record->GetFieldByName(family.fFieldName) : nullptr, nullptr, &result,
        static_cast<ITBLUARuns::Availability>(kFamilyScriptAvailability), ITBLUARuns::kWithoutSystemAccess);
    // A script the document brings runs at every refresh: each run leaves a line in the log.
    if (Utils<ITBDebugUtils> log; log && log->IsLogging())
        log->SuperLog(ITBDebugUtils::kLogNormal,
                      "TBVersionData::DetermineOptimumVersionForFamilyMember ran the document's script for %s/%s: %s\n",
                      member.GetKey().GetUTF8String().c_str(), family.fFieldName.GetUTF8String().c_str(),
                      ran ? result.GetUTF8String().c_str() : "failed");
    // After a failed run `result` is passed on as the text of the error, which ReportFamilyError
    // then shows.
    if (!ran) throw TBError(1, result, kTrue);
    // An empty result is the script's way of leaving the member alone: a DE member for which it
    // returns nothing keeps DE as its target.
    if (result.IsEmpty()) return kFalse;
    version = result;
    return kTrue;
}

// `key` goes in as the key of the placed record and comes out as that of the member to link to; on
// kFalse it is unchanged. The family is built if it does not exist yet.
bool16 TBVersionData::GetRelink(const PMString& version, const PMString&, PMString& key, const PMString& field)
{
    if (!IsVersioned()) return kFalse;
    VersionedFieldFamilyMember* member = Find(key, field, kTrue);
    if (!member) return kFalse;
    const TBRefCountedList<VersionedFieldFamilyMember>& members = member->fFamily->fMembers;
    const VersionedFieldFamilyMember* chosen = nullptr;
    // A member whose own version is the one asked for wins over one that merely targets it. With
    // an EN member targeting DE and a DE member, asking for DE gives the DE record, wherever it
    // stands in the list.
    for (VersionedFieldFamilyMember* other : members)
        if (other->GetOwnVersion() == version) {
            chosen = other;
            break;
        }
    // Reached for a version that no member has as its own: if the EN member targets FR and there
    // is no FR record, asking for FR gives the EN record's key.
    if (!chosen)
        for (VersionedFieldFamilyMember* other : members)
            if (other->fTargetVersion == version) {
                chosen = other;
                break;
            }
    if (!chosen) return kFalse;
    key = chosen->GetKey();
    fLastRelinkKey = key;
    return kTrue;
}

// Finds the counterpart by position: the record with the same member index among those of the
// wanted version. It works on the version records alone and builds no field family.
bool16 TBVersionData::_GetKeyForVersionOfRecord(ITBProject*, ITBRecord* record, const PMString& version, PMString& key)
{
    VersionRecord* versionRecord = FindVersionRecord(record);
    const int32 memberIndex = GetVSlotMemberIndex(versionRecord);
    if (!versionRecord || memberIndex < 0) return kFalse;
    std::vector<VersionRecord*> family;
    GetVRecordsInFamily(versionRecord, family);
    int32 count = 0;
    for (VersionRecord* other : family) {
        if (other->fSlot.GetVersion() != version) continue;
        // Compares before counting, so positions start at 0. For EN1, EN2, DE1, DE2 and a record
        // EN2 at index 1, asking for DE passes DE1 at 0 and takes DE2 at 1.
        if (count++ == memberIndex) {
            key = other->fRecord->GetUniqueIdentifier();
            return kTrue;
        }
    }
    // The wanted version has too few records in this family to reach the index; `key` is left as
    // it was.
    return kFalse;
}
