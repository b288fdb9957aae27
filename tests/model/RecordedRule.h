/*
 * Supplies a rule object that exists on its own, with no boss or document behind it, and a name
 * and revision fixed at construction. RuleDataDouble answers the wide rule interface with
 * constants, and RecordedRule adds the parts that carry meaning: name, time stamp and reference
 * counting. A test gets a rule from Make holding one reference, shares it through AddRef or
 * QueryInterface, and the Release that brings the count to 0 deletes it.
 */
#pragma once
// A free-standing rule, as one read from a rule file, for tests whose rules managers hand
// out rules by name: it lives as long as its references.

#include "ITBRuleData.h"

#include "base/WideString.h"

#include <string>

// The parts of a rule these tests never read: a snippet rule with nothing set, whose setters
// change nothing.
class RuleDataDouble : public ITBRuleData {
public:
    bool16 HasDataBase() const override { return kFalse; }
    void ReadWriteToStream(IPMStream*) override {}
    bool16 IsSnippet() const override { return kTrue; }
    void SetName(const WideString&) override {}
    eRuleType GetType() const override { return eSnippet; }
    void SetType(eRuleType) override {}
    const WideString& GetFunction() const override { return fNothing; }
    void SetFunction(const WideString&) override {}
    int32 GetRegenerateFlags() const override { return kDefaultRegenerateFlags; }
    void SetRegenerateFlags(int32) override {}
    const WideString& GetRegenerationKeyGenerationScript() const override { return fNothing; }
    void SetRegenerationKeyGenerationScript(const WideString&) override {}
    const WideString& GetMetadataScript() const override { return fNothing; }
    void SetMetadataScript(const WideString&) override {}
    const WideString& GetMetadata() const override { return fNothing; }
    void SetMetadata(const WideString&) override {}
    const WideString& GetUpdateScript() const override { return fNothing; }
    void SetUpdateScript(const WideString&) override {}
    eRuleUsage GetUsage() const override { return eUsageUnknown; }
    void SetUsage(eRuleUsage) override {}
    void SetGroupUsageName(const WideString&) override {}
    const WideString& GetGroupUsageName() const override { return fNothing; }
    void Copy(const ITBRuleData*) override {}
    ErrorCode Assign(const UIDList&) override { return kFailure; }
    IPMStream* QueryPreview() const override { return nullptr; }
    void Reset(bool16) override {}
    ErrorCode ImportFromStream(const UIDRef&, const PMPoint*, PMRect::PointIndex, UIDList&, PMString*) const override
    {
        return kFailure;
    }
    // Null agrees with HasSnippet returning kFalse: the rule is of the snippet type but carries no
    // content, so a caller has to test the pointer before reading.
    IPMStream* QuerySnippetStream() const override { return nullptr; }
    void TimeStampAsNow() override {}
    ErrorCode GetListOfFieldsUsed(K2Vector<WideString>&) const override { return kFailure; }
    bool16 IsDefaultRule() const override { return kTrue; }
    bool16 HasSnippetFunction() const override { return kFalse; }
    int32 FilterCriteriaMatchCount(ITBProductGroupWrapper*) const override { return 0; }
    void AddFilter(const WideString&, ITBDSVFilter::eOperand, const WideString&) override {}
    // -1 stands for no match, because 0 would be a valid position; it fits a filter count of 0.
    int32 GetFilterIndex(const WideString&, ITBDSVFilter::eOperand, const WideString*) const override { return -1; }
    void RemoveFilterByIndex(int32) override {}
    bool16 GetNthFilter(int32, WideString&, ITBDSVFilter::eOperand&, WideString&) const override { return kFalse; }
    int32 GetFilterCount() const override { return 0; }
    // Begin and end come from the same empty member list, so they may be compared and a loop over
    // the filters runs zero times.
    filter_iterator begin_filter() const override { return fNoFilters.begin(); }
    filter_iterator end_filter() const override { return fNoFilters.end(); }
    ErrorCode Export(const IDFile&) const override { return kFailure; }
    ErrorCode ExportToFile(const IDFile&) const override { return kFailure; }
    ErrorCode ImportFromFile(const IDFile&) override { return kFailure; }
    ErrorCode ReadWriteXML(ITBXMLClassMapper*) override { return kFailure; }
    bool16 HasSnippet() const override { return kFalse; }
    ErrorCode CreatePageItems(const UIDRef&) override { return kFailure; }
    PMPoint GetSize() const override { return PMPoint(); }

private:
    // The text getters return references to this string, so it has to be a member: a temporary
    // would be gone before the caller read it.
    WideString fNothing;
    FilterList fNoFilters;
};

class RecordedRule : public RuleDataDouble {
public:
    RecordedRule(const std::string& name, uint64 revision) : fName(name), fRevision(revision) {}
    // A new rule with one reference for the caller.
    static ITBRuleData* Make(const std::string& name, uint64 revision)
    {
        // The count starts at 0, so the AddRef below makes it 1. The object must come from new,
        // since Release deletes it.
        auto* rule = new RecordedRule(name, revision);
        rule->AddRef();
        return rule;
    }
    IPMUnknown* QueryInterface(PMIID iid) const override
    {
        // No reference is added on this path, so a caller that gets null has nothing to release.
        if (iid != ITBRuleData::kDefaultIID) return nullptr;
        AddRef();
        return const_cast<RecordedRule*>(this);
    }
    void AddRef() const override { ++fReferences; }
    void Release() const override
    {
        // With one reference from Make and one from QueryInterface the count is 2; two Releases
        // take it to 1 and then 0, where the object goes. No member may be touched after that.
        if (--fReferences == 0) delete this;
    }
    WideString GetName() const override { return WideString(fName.c_str()); }
    uint64 GetTimeStamp() const override { return fRevision; }

private:
    std::string fName;
    uint64 fRevision;
    // Mutable because AddRef and Release are const; a plain integer with no locking, so references
    // should be taken and dropped on one thread.
    mutable int32 fReferences = 0;
};
