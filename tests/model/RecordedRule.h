#pragma once
// A free-standing rule, as one read from a rule file, for tests whose rules managers hand
// out rules by name: it lives as long as its references.

#include "ITBRuleData.h"

#include "base/WideString.h"

#include <string>

class RecordedRule : public ITBRuleData {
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
