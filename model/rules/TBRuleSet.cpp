/*
 * Edits an ordered list of rule names and moves it to and from a binary stream or an XML mapper.
 * Lookups and edits by name ignore case and act on the first match, so duplicates, which AddRule
 * and both readers let in, have to be removed one at a time. ReadWrite and ReadWriteXML serve both
 * directions, with the stream or mapper telling which, and reading replaces the list.
 */
#include "TBRuleSet.h"

#include "ITBXMLClassMapper.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBXMLClassMapper.h"

#include "base/IPMStream.h"

namespace {

// A rule entry of the set that could not be written.
constexpr ErrorCode kTBErrorWritingRuleSetXMLErr = 0x5359A;

bool16 RuleSetSameName(const WideString& a, const WideString& b)
{
    return TBStringUtils::IsEqual(a, b, kFalse, kFalse);
}

}  // namespace

void TBRuleSet::Copy(const TBRuleSet& other)
{
    if (this == &other) return;
    fRuleSetName = other.fRuleSetName;
    fRuleList = other.fRuleList;
}

bool16 TBRuleSet::operator==(const TBRuleSet& other) const
{
    // The order of the rules counts: lists {A, B} and {B, A} differ, while the set names Big and
    // BIG match.
    return RuleSetSameName(fRuleSetName, other.fRuleSetName) && fRuleList == other.fRuleList ? kTrue : kFalse;
}

void TBRuleSet::ReadWrite(IPMStream* stream)
{
    fRuleSetName.ReadWrite(stream);
    int32 count = fRuleList.Length();
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        for (WideString& name : fRuleList) name.ReadWrite(stream);
        return;
    }
    // One name at a time: a damaged count ends with the stream, not with one allocation.
    fRuleList.clear();
    // A negative count leaves the list empty; otherwise the stream's state is tested before each
    // further name.
    for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        fRuleList.emplace_back();
        fRuleList.back().ReadWrite(stream);
    }
}

int32 TBRuleSet::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    const PMString nameAttribute("name"), ruleElement("Rule");
    // Stands outside both try blocks, so a rule violation over the set's name reaches the caller
    // as an exception and, on reading, before the old list is cleared.
    mapper->ReadWriteAttribute(nameAttribute, fRuleSetName, kTrue, kFalse);
    if (mapper->IsWriting()) {
        try {
            for (WideString& name : fRuleList) {
                TBRefCountedPtr<ITBXMLClassMapper> entry(mapper->CreateChildNodeMapper(ruleElement), kFalse);
                if (!entry) return kTBErrorWritingRuleSetXMLErr;
                entry->ReadWriteAttribute(nameAttribute, name, kFalse, kFalse);
            }
        } catch (const TBXMLClassMapper::RuleViolationException&) {
            return kTBErrorWritingRuleSetXMLErr;
        }
        return kSuccess;
    }
    ClearRuleList();
    try {
        TBRefCountedList<ITBXMLClassMapper> entries;
        mapper->ReadCollectionOf(entries, ruleElement, 0, 0x7fffffff);
        for (int32 i = 0; i < entries.Length(); ++i) {
            WideString name;
            entries.GetAt(static_cast<uint32>(i))->ReadWriteAttribute(nameAttribute, name, kFalse, kFalse);
            // Added without a duplicate check, so repeated elements come in as they stand.
            AddRule(name);
        }
    } catch (const TBXMLClassMapper::RuleViolationException&) {
        return kTBErrorReadingXMLErr;
    }
    return kSuccess;
}

PMString TBRuleSet::GetNthRuleName(int32 n) const
{
    return n < 0 || n >= GetRuleCount() ? PMString() : PMString(fRuleList[static_cast<size_t>(n)]);
}

int32 TBRuleSet::GetRuleIndex(const PMString& name) const
{
    const WideString wanted(name);
    for (int32 i = 0; i < GetRuleCount(); ++i)
        if (RuleSetSameName(fRuleList[static_cast<size_t>(i)], wanted)) return i;
    return -1;
}

void TBRuleSet::AddRuleList(const K2Vector<WideString>& names)
{
    // Each name is looked up in the list as it has grown so far, so a repeat inside `names` is
    // dropped too: {A, a, B} onto an empty list adds A and B.
    for (const WideString& name : names)
        if (GetRuleIndex(PMString(name)) < 0) AddRule(name);
}

void TBRuleSet::RemoveRuleList(const K2Vector<WideString>& names)
{
    // One entry goes per name given: removing {A} from {A, a, B} leaves {a, B}.
    for (const WideString& name : names)
        if (GetRuleIndex(PMString(name)) >= 0) RemoveRule(name);
}

void TBRuleSet::RemoveRule(const WideString& name)
{
    for (auto it = fRuleList.begin(); it != fRuleList.end(); ++it)
        if (RuleSetSameName(*it, name)) {
            // Erasing invalidates the iterator, so the loop has to end here.
            fRuleList.erase(it);
            return;
        }
}

bool16 TBRuleSet::SyncOnRuleNameChange(const WideString& oldName, const WideString& newName)
{
    for (WideString& name : fRuleList)
        if (RuleSetSameName(name, oldName)) {
            // Later entries that also match the old name keep it.
            name = newName;
            return kTrue;
        }
    return kFalse;
}

void TBRuleSet::RemoveRuleByIndex(int32 n)
{
    if (n < 0 || n >= GetRuleCount()) return;
    fRuleList.erase(fRuleList.begin() + n);
}
