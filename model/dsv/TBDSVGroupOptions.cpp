/*
 * Keeps the ordered grouping levels of a view, edits them by field name or position, and carries
 * them to and from streams and XML. The methods that take a field name look it up through Find,
 * and those that respect locked matches start from UnlockedPosition. The setters call PreDirty
 * ahead of the change, once the checks that may end them early are past. Level 0 is the outermost
 * group.
 */
#include "TBDSVGroupOptions.h"

#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

namespace {

// Written at the head of the stream. On reading it is replaced by the stream's own number, which
// decides what fields each level has.
constexpr int16 kGroupOptionsSchema = 5;

// Names are data, not interface text, so a name just read is marked as not translatable.
void XferGroupFieldName(IPMStream* stream, PMString& name)
{
    name.ReadWrite(stream);
    if (stream->IsReading()) name.SetTranslatable(kFalse);
}

bool GroupStreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// The lock flag counts only together with a match value; a flag left on a level without one locks
// nothing.
bool16 IsLockedMatch(const ITBDSVGroupOptions::GroupCriteria& level)
{
    return level.fHasMatchValue && level.fMatchLock;
}

// Serves both directions for one level. The presence of the match value attribute stands for
// fHasMatchValue, so no separate flag is stored. The match name is not carried in XML.
void ReadWriteLevelXML(ITBXMLClassMapper* mapper, ITBDSVGroupOptions::GroupCriteria& level)
{
    mapper->ReadWriteAttribute(Untranslatable("field"), level.fField, kFalse);
    mapper->ReadWriteAttribute(Untranslatable("display"), level.fDisplay, kFalse);
    mapper->ReadWriteAttribute(Untranslatable("sort"), level.fSort, kFalse);
    mapper->ReadWriteAttribute(Untranslatable("ascending"), level.fAscending, kFalse);
    const PMString matchValue = Untranslatable("matchvalue");
    const PMString matchLock = Untranslatable("matchlock");
    if (mapper->IsWriting()) {
        if (!level.fHasMatchValue) return;
        mapper->ReadWriteAttribute(matchValue, level.fMatchValue, kFalse);
        mapper->ReadWriteAttribute(matchLock, level.fMatchLock, kFalse);
        return;
    }
    if (!mapper->DoesAttributeExist(matchValue)) return;
    mapper->ReadWriteAttribute(matchValue, level.fMatchValue, kFalse);
    mapper->ReadWriteAttribute(matchLock, level.fMatchLock, kFalse);
    level.fHasMatchValue = kTrue;
}

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVGroupOptions, kTBDSVGroupOptionsImpl)

TBDSVGroupOptions::TBDSVGroupOptions(IPMUnknown* boss) : CPMUnknown<ITBDSVGroupOptions>(boss) {}

void TBDSVGroupOptions::SetCriteriaList(const K2Vector<GroupCriteria>& criteria)
{
    PreDirty();
    fCriteria = criteria;
    // Levels past the limit are dropped from the innermost end.
    if (fCriteria.Length() > kMaxLevels) fCriteria.resize(kMaxLevels);
}

void TBDSVGroupOptions::SetGroupOptionValue(int32 value)
{
    // An equal value returns before PreDirty, so setting it again does not mark the object as
    // changed.
    if (value == fGroupOptionValue) return;
    PreDirty();
    fGroupOptionValue = value;
}

void TBDSVGroupOptions::SetHideSingleEmptyGroups(bool16 hide)
{
    // Brings any nonzero argument to kTrue, so that 2 compares equal to a stored kTrue.
    const bool16 value = hide ? kTrue : kFalse;
    if (value == fHideSingleEmptyGroups) return;
    PreDirty();
    fHideSingleEmptyGroups = value;
}

void TBDSVGroupOptions::Clone(const ITBDSVGroupOptions* other)
{
    if (!other || other == this) return;
    SetCriteriaList(other->GetCriteriaList());
    SetGroupOptionValue(other->GetGroupOptionValue());
    SetHideSingleEmptyGroups(other->GetHideSingleEmptyGroups());
}

int32 TBDSVGroupOptions::Find(const PMString& field, int32 from) const
{
    for (int32 i = std::max(from, 0); i < fCriteria.Length(); ++i)
        if (fCriteria[i].fField.IsEqual(field, false)) return i;
    return -1;
}

// Levels above a locked one count as held too. With four levels and locks on 0 and 2, a start of 0
// gives 3, although level 1 is unlocked. Without locks the start itself comes back, which may lie
// past the end, so callers compare it with the length.
int32 TBDSVGroupOptions::UnlockedPosition(int32 from) const
{
    int32 start = std::max(from, 0);
    for (int32 i = start; i < fCriteria.Length(); ++i)
        if (IsLockedMatch(fCriteria[i])) start = i + 1;
    return start;
}

bool16 TBDSVGroupOptions::GetCriteria(const PMString& field, GroupCriteria& criteria) const
{
    const int32 level = Find(field, 0);
    if (level < 0) return kFalse;
    criteria = fCriteria[level];
    return kTrue;
}

// The whole level is replaced, its field included, so it may group by another field afterwards.
bool16 TBDSVGroupOptions::SetCriteria(const PMString& field, const GroupCriteria& criteria)
{
    const int32 level = Find(field, 0);
    if (level < 0) return kFalse;
    PreDirty();
    fCriteria[level] = criteria;
    return kTrue;
}

// A field can go only if it sits below the last locked level. For levels A, B, C with B locked, A
// and B answer no and C yes. AddOrRemove does not consult this.
bool16 TBDSVGroupOptions::CanRemove(const PMString& field) const
{
    return Find(field, UnlockedPosition(0)) >= 0 ? kTrue : kFalse;
}

// Toggles the field: a level found is taken out and those below it move up, otherwise a new one is
// added innermost. It answers kFalse just when the field is new and the list is full.
bool16 TBDSVGroupOptions::AddOrRemove(const PMString& field)
{
    const int32 level = Find(field, 0);
    if (level >= 0) {
        PreDirty();
        fCriteria.erase(fCriteria.begin() + level);
        return kTrue;
    }
    if (fCriteria.Length() >= kMaxLevels) return kFalse;
    PreDirty();
    GroupCriteria added;
    added.fField = field;
    added.fDisplay = field;
    added.fField.SetTranslatable(kFalse);
    added.fDisplay.SetTranslatable(kFalse);
    fCriteria.push_back(added);
    return kTrue;
}

// Levels count from 1 here, and one past the end is taken as the last: with two levels, 5 gives
// the second level's field. A level below 1, or an empty list, gives an empty string.
PMString TBDSVGroupOptions::GetGroupKey(int32 level) const
{
    if (level < 1 || fCriteria.empty()) return PMString();
    return fCriteria[std::min(level, fCriteria.Length()) - 1].fField;
}

bool16 TBDSVGroupOptions::GetGroupsDisplayField(const PMString& field, PMString& display) const
{
    const int32 level = Find(field, 0);
    if (level < 0) return kFalse;
    display = fCriteria[level].fDisplay;
    return kTrue;
}

void TBDSVGroupOptions::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return;
    mapper->ReadWriteAttribute(mapper->Normalize("fHideSingleEmptyGroups"), fHideSingleEmptyGroups, kFalse);
    const PMString group = Untranslatable("group");
    if (mapper->IsWriting()) {
        // Old child nodes go first, or the levels of an earlier write would remain beside the new
        // ones.
        mapper->GetNode()->RemoveAllChildren();
        for (GroupCriteria& level : fCriteria) {
            TBRefCountedPtr<ITBXMLClassMapper> child(mapper->CreateChildNodeMapper(group), kFalse);
            ReadWriteLevelXML(child.get(), level);
        }
        return;
    }
    // A mapper that is neither writing nor reading leaves the levels as they are.
    if (!mapper->IsReading()) return;
    fCriteria.clear();
    TBRefCountedList<ITBXMLClassMapper> children;
    mapper->ReadCollectionOf(children, group, 0, 0x7FFFFFFF);
    for (ITBXMLClassMapper* child : children) {
        if (fCriteria.Length() >= kMaxLevels) break;
        GroupCriteria level;
        ReadWriteLevelXML(child, level);
        fCriteria.push_back(level);
    }
}

// The lock flag itself is left alone; with the match value gone it no longer locks the level.
void TBDSVGroupOptions::ClearMatchNames(int32 start, bool16 keepLocked)
{
    const int32 from = keepLocked ? UnlockedPosition(start) : std::max(start, 0);
    if (from >= fCriteria.Length()) return;
    PreDirty();
    for (int32 i = from; i < fCriteria.Length(); ++i) {
        fCriteria[i].fHasMatchValue = kFalse;
        fCriteria[i].fMatchValue = PMString();
        fCriteria[i].fMatchName = PMString();
    }
}

bool16 TBDSVGroupOptions::HasMatchableValues() const
{
    return (!fCriteria.empty() && fCriteria[0].fHasMatchValue) ? kTrue : kFalse;
}

// Counts the unbroken run from the top: values on levels 0 and 2 but not 1 give 1.
// TBDSVRecordOrganizer::PurgeUnwanted relies on this, testing rows against that many leading
// levels.
int32 TBDSVGroupOptions::CountMatchableValues() const
{
    int32 count = 0;
    while (count < fCriteria.Length() && fCriteria[count].fHasMatchValue) ++count;
    return count;
}

// With keepLocked, everything down to the last locked level stays, including unlocked levels above
// it.
void TBDSVGroupOptions::RemoveAll(bool16 keepLocked)
{
    const int32 from = keepLocked ? UnlockedPosition(0) : 0;
    if (from >= fCriteria.Length()) return;
    PreDirty();
    fCriteria.erase(fCriteria.begin() + from, fCriteria.end());
}

// Looks at the levels alone; the group option value and the hide flag play no part.
bool16 TBDSVGroupOptions::Compare(const ITBDSVGroupOptions* other) const
{
    if (!other) return kFalse;
    return other->GetCriteriaList() == fCriteria ? kTrue : kFalse;
}

// One routine reads and writes, so the order of the calls is the stream format. Writing uses the
// newest layout whatever was read before.
void TBDSVGroupOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 schema = kGroupOptionsSchema;
    stream->XferInt16(schema);
    int16 count = static_cast<int16>(std::min<int32>(fCriteria.Length(), kMaxLevels));
    stream->XferInt16(count);
    const bool reading = stream->IsReading();
    if (reading) fCriteria.clear();
    // The count is not trusted: a damaged stream ends the loop when it runs dry.
    for (int16 i = 0; i < count && GroupStreamIsGood(stream); ++i) {
        GroupCriteria read;
        // Writing works on the stored level, reading on a scratch one, so a level cut short by a
        // failing stream is not added.
        GroupCriteria& level = reading ? read : fCriteria[i];
        // Holds the place of a value in the format; what is read into it is dropped.
        bool16 reserved = kFalse;
        XferGroupFieldName(stream, level.fField);
        XferGroupFieldName(stream, level.fDisplay);
        stream->XferBool(level.fAscending);
        stream->XferBool(reserved);
        // A schema 3 stream has the sort field but no match data, and an older one has neither;
        // the missing fields keep their defaults.
        if (!reading || schema >= 3) XferGroupFieldName(stream, level.fSort);
        if (!reading || schema >= 4) {
            stream->XferBool(level.fHasMatchValue);
            XferGroupFieldName(stream, level.fMatchValue);
            XferGroupFieldName(stream, level.fMatchName);
            stream->XferBool(level.fMatchLock);
        }
        // Levels beyond the limit are still read, though not kept, because the two settings that
        // follow the list must be read from the right position.
        if (reading && GroupStreamIsGood(stream) && fCriteria.Length() < kMaxLevels) fCriteria.push_back(read);
    }
    stream->XferInt32(fGroupOptionValue);
    stream->XferBool(fHideSingleEmptyGroups);
}
