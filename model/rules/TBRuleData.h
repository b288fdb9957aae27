#pragma once
// ITBRuleData on document rule objects (persistent) and on free-standing rules read from
// rule files. The persistent form and the rule-file form are the same record.

#include "ITBRuleData.h"
#include "TBFormattingRulesFilter.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>
#include <vector>

class TBRuleData : public CPMUnknown<ITBRuleData> {
public:
    explicit TBRuleData(IPMUnknown* boss) : CPMUnknown<ITBRuleData>(boss) {}

    WideString GetName() const override { return fName; }
    void SetName(const WideString& name) override;
    uint64 GetTimeStamp() const override { return fTimeStamp; }
    void SetTimeStamp(uint64 stamp) override;
    void TimeStampAsNow() override;
    eRuleType GetType() const override { return fType; }
    void SetType(eRuleType type) override;
    bool16 IsSnippetRule() const override { return fType == eSnippet || fType == eSnippetJavascript; }
    eUsage GetUsage() const override { return fUsage; }
    void SetUsage(eUsage usage) override;
    WideString GetGroupUsageName() const override { return fGroupUsageName; }
    void SetGroupUsageName(const WideString& name) override;
    bool16 IsDefaultRule() const override { return fDefault; }
    void SetDefaultRule(bool16 isDefault) override;
    WideString GetFunction() const override { return fFunction; }
    void SetFunction(const WideString& script) override;
    WideString GetRegenerationKeyGenerationScript() const override { return fKeyScript; }
    void SetRegenerationKeyGenerationScript(const WideString& script) override;
    int32 GetRegenerateFlags() const override { return fRegenerateFlags; }
    void SetRegenerateFlags(int32 flags) override;
    const std::string& GetSnippet() const override { return fSnippet; }
    void SetSnippet(const std::string& bytes) override;
    void AddFilter(const WideString& field, ITBDSVFilter::eOperand operand, const WideString& value) override;
    int32 GetFilterCount() const override { return static_cast<int32>(fFilters.size()); }
    const ITBFormattingRulesFilter* GetNthFilter(int32 n) const override;
    void RemoveAllFilters() override;
    int32 FilterCriteriaMatchCount(ITBProductGroupWrapper* wrapper) const override;
    void Copy(const ITBRuleData* other) override;
    void Reset(bool16 keepName) override;
    bool16 IsInDataBase() const override;
    void ReadWriteToStream(IPMStream* stream) override;
    ErrorCode ReadWriteXML(ITBXMLClassMapper* mapper) override;
    ErrorCode Export(const IDFile& folder) const override;
    ErrorCode Assign(const UIDList& items) override;
    ErrorCode ImportFromStream(const UIDRef& parent, const PMPoint* position, PMRect::PointIndex reference,
                               UIDList& items, PMString& error) const override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

    // Moves on at every change of any rule, undo and redo included: what is read from the
    // rules (which rule a name finds, what it asks of a product) is kept while it stands still.
    static uint64 Revision();

private:
    // Every change of a member comes here first (reading the stream too, which is how undo
    // and redo restore a rule).
    void PreDirty() const;
    // Marks the object changed once per change of a member.
    template <class T>
    void Change(T& member, const T& value);
    void ReadWriteFilters(ITBXMLClassMapper* mapper);

    WideString fName;
    eRuleType fType = eSnippet;
    eUsage fUsage = eUsageUnknown;
    WideString fGroupUsageName;
    bool16 fDefault = kFalse;
    WideString fFunction;
    WideString fKeyScript;
    int32 fRegenerateFlags = kDefaultRegenerateFlags;
    std::string fSnippet;
    uint64 fTimeStamp = 0;
    std::vector<std::shared_ptr<TBFormattingRulesFilter>> fFilters;
};
