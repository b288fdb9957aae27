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
    void SetName(const WideString&) override {}
    void SetTimeStamp(uint64) override {}
    void TimeStampAsNow() override {}
    eRuleType GetType() const override { return eSnippet; }
    void SetType(eRuleType) override {}
    bool16 IsSnippetRule() const override { return kTrue; }
    eUsage GetUsage() const override { return eUsageUnknown; }
    void SetUsage(eUsage) override {}
    WideString GetGroupUsageName() const override { return WideString(); }
    void SetGroupUsageName(const WideString&) override {}
    bool16 IsDefaultRule() const override { return kFalse; }
    void SetDefaultRule(bool16) override {}
    WideString GetFunction() const override { return WideString(); }
    void SetFunction(const WideString&) override {}
    WideString GetRegenerationKeyGenerationScript() const override { return WideString(); }
    void SetRegenerationKeyGenerationScript(const WideString&) override {}
    int32 GetRegenerateFlags() const override { return kDefaultRegenerateFlags; }
    void SetRegenerateFlags(int32) override {}
    const std::string& GetSnippet() const override { return fNoSnippet; }
    void SetSnippet(const std::string&) override {}
    void AddFilter(const WideString&, ITBDSVFilter::eOperand, const WideString&) override {}
    int32 GetFilterCount() const override { return 0; }
    const ITBFormattingRulesFilter* GetNthFilter(int32) const override { return nullptr; }
    void RemoveAllFilters() override {}
    int32 FilterCriteriaMatchCount(ITBProductGroupWrapper*) const override { return 0; }
    void Copy(const ITBRuleData*) override {}
    void Reset(bool16) override {}
    bool16 IsInDataBase() const override { return kFalse; }
    void ReadWriteToStream(IPMStream*) override {}
    ErrorCode ReadWriteXML(ITBXMLClassMapper*) override { return kFailure; }
    ErrorCode Export(const IDFile&) const override { return kFailure; }
    ErrorCode Assign(const UIDList&) override { return kFailure; }
    ErrorCode ImportFromStream(const UIDRef&, const PMPoint*, PMRect::PointIndex, UIDList&, PMString&) const override
    {
        return kFailure;
    }

private:
    std::string fNoSnippet;
};

class RecordedRule : public RuleDataDouble {
public:
    RecordedRule(const std::string& name, uint64 revision) : fName(name), fRevision(revision) {}
    // A new rule with one reference for the caller.
    static ITBRuleData* Make(const std::string& name, uint64 revision)
    {
        auto* rule = new RecordedRule(name, revision);
        rule->AddRef();
        return rule;
    }
    IPMUnknown* QueryInterface(PMIID iid) const override
    {
        if (iid != ITBRuleData::kDefaultIID) return nullptr;
        AddRef();
        return const_cast<RecordedRule*>(this);
    }
    void AddRef() const override { ++fReferences; }
    void Release() const override
    {
        if (--fReferences == 0) delete this;
    }
    WideString GetName() const override { return WideString(fName.c_str()); }
    uint64 GetTimeStamp() const override { return fRevision; }

private:
    std::string fName;
    uint64 fRevision;
    mutable int32 fReferences = 0;
};
