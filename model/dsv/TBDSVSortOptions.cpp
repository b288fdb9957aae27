/*
 * Holds an ordered list of sort levels and moves it between objects, XML and the persistent
 * stream. XML carries field names and the stream carries field indexes, so the other form has to
 * be filled in afterwards: ConvertNameToIndex after reading XML, ConvertIndexToName after reading
 * the stream. Both drop the levels that the given field definitions do not hold.
 */
#include "TBDSVSortOptions.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

namespace {

constexpr int16 kSortOptionsSchema = 1;
constexpr int32 kSortMaximumCollection = 0x7FFFFFFF;

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVSortOptions, kTBDSVSortOptionsImpl)

TBDSVSortOptions::TBDSVSortOptions(IPMUnknown* boss) : CPMUnknown<ITBDSVSortOptions>(boss) {}

void TBDSVSortOptions::SetCriteriaList(const K2Vector<SortCriteria>& criteria)
{
    // PreDirty comes before the change, so that the old list can still be recorded for undo.
    PreDirty();
    fCriteria = criteria;
}

void TBDSVSortOptions::Clear()
{
    PreDirty();
    fCriteria.clear();
}

void TBDSVSortOptions::Clone(const ITBDSVSortOptions* other)
{
    // A null source leaves the present levels in place; it does not clear them.
    if (!other || other == this) return;
    SetCriteriaList(other->GetCriteriaList());
}

// The field position is left out: options read from a configuration get theirs only later.
bool16 TBDSVSortOptions::Compare(const ITBDSVSortOptions* other) const
{
    if (!other) return kFalse;
    const K2Vector<SortCriteria>& theirs = other->GetCriteriaList();
    const auto sameLevel = [](const SortCriteria& a, const SortCriteria& b) {
        return (a.fAscending ? 1 : 0) == (b.fAscending ? 1 : 0) && a.fName == b.fName;
    };
    // Length and order count as well: name then price is not equal to price then name.
    return std::equal(fCriteria.begin(), fCriteria.end(), theirs.begin(), theirs.end(), sameLevel) ? kTrue : kFalse;
}

void TBDSVSortOptions::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return;
    const PMString field = Untranslatable("field");
    const PMString name = Untranslatable("name");
    const PMString ascending = Untranslatable("ascending");
    if (mapper->IsWriting()) {
        // The old children go first, or writing twice into one node would leave two sets of levels
        // for the next read.
        mapper->GetNode()->RemoveAllChildren();
        for (SortCriteria& criterion : fCriteria) {
            TBRefCountedPtr<ITBXMLClassMapper> child(mapper->CreateChildNodeMapper(field), kFalse);
            child->ReadWriteAttribute(name, criterion.fName, kFalse);
            child->ReadWriteAttribute(ascending, criterion.fAscending, kFalse);
        }
        return;
    }
    if (!mapper->IsReading()) return;
    Clear();
    TBRefCountedList<ITBXMLClassMapper> children;
    mapper->ReadCollectionOf(children, field, 0, kSortMaximumCollection);
    for (ITBXMLClassMapper* child : children) {
        SortCriteria criterion;
        child->ReadWriteAttribute(name, criterion.fName, kFalse);
        child->ReadWriteAttribute(ascending, criterion.fAscending, kFalse);
        // A field name is data, not a string key, so it must not be translated.
        criterion.fName.SetTranslatable(kFalse);
        fCriteria.push_back(criterion);
    }
}

void TBDSVSortOptions::ConvertNameToIndex(const ITBFieldDefinitionList* definitions)
{
    if (!definitions) return;
    // Runs from the last level to the first, so that an erase moves only levels already handled:
    // erasing level 1 of 0 to 2 moves level 2 into its place, and the loop goes on to 0.
    for (int32 i = fCriteria.Length() - 1; i >= 0; --i) {
        const int32 index = definitions->GetIndexByName(fCriteria[i].fName);
        if (index < 0)
            fCriteria.erase(fCriteria.begin() + i);
        else
            fCriteria[i].fIndex = index;
    }
}

void TBDSVSortOptions::ConvertIndexToName(const ITBFieldDefinitionList* definitions)
{
    if (!definitions) return;
    for (int32 i = fCriteria.Length() - 1; i >= 0; --i) {
        // A negative index is caught before the cast, which would turn -1 into the largest uint32.
        const int32 index = fCriteria[i].fIndex;
        const ITBFieldDefinition* definition =
            index >= 0 ? definitions->GetByIndex(static_cast<uint32>(index)) : nullptr;
        if (!definition)
            fCriteria.erase(fCriteria.begin() + i);
        else
            fCriteria[i].fName = definition->GetName();
    }
}

void TBDSVSortOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 schema = kSortOptionsSchema;
    stream->XferInt16(schema);
    // The count is stored in 16 bits, so a longer list is cut at 32767 levels instead of wrapping
    // to a negative count.
    int16 count = static_cast<int16>(std::min<int32>(fCriteria.Length(), 0x7FFF));
    stream->XferInt16(count);
    if (!stream->IsReading()) {
        for (int16 i = 0; i < count; ++i) {
            stream->XferInt32(fCriteria[i].fIndex);
            stream->XferBool(fCriteria[i].fAscending);
        }
        return;
    }
    fCriteria.clear();
    // The count is not trusted: a damaged stream ends the loop when it runs dry.
    for (int16 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        SortCriteria criterion;
        stream->XferInt32(criterion.fIndex);
        stream->XferBool(criterion.fAscending);
        // Tested again after the reads, so that a level in which the stream broke off is not kept
        // half read.
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        fCriteria.push_back(criterion);
    }
}
