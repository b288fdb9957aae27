#pragma once
// ITBRuleData on document rule objects (persistent) and on free-standing rules read from
// rule files. The persistent form and the rule-file form are the same record.

#include "ITBRuleData.h"
#include "TBFormattingRulesFilter.h"
#include "objectmodel/CPMUnknown.h"

#include <string>

class TBRuleData : public CPMUnknown<ITBRuleData> {
public:
    explicit TBRuleData(IPMUnknown* boss) : CPMUnknown<ITBRuleData>(boss) {}

    bool16 HasDataBase() const override;
    void ReadWriteToStream(IPMStream* stream) override;
    bool16 IsSnippet() const override { return fType == eSnippet || fType == eSnippetJavascript; }
    void SetName(const WideString& name) override { Change(fName, name); }
    WideString GetName() const override { return fName; }
    eRuleType GetType() const override { return fType; }
    void SetType(eRuleType type) override { Change(fType, type); }
    const WideString& GetFunction() const override { return fFunction; }
    void SetFunction(const WideString& script) override { Change(fFunction, script); }
    int32 GetRegenerateFlags() const override { return fRegenerateFlags; }
    void SetRegenerateFlags(int32 flags) override { Change(fRegenerateFlags, flags); }
    const WideString& GetRegenerationKeyGenerationScript() const override { return fKeyScript; }
    void SetRegenerationKeyGenerationScript(const WideString& script) override { Change(fKeyScript, script); }
    const WideString& GetMetadataScript() const override { return fMetadataScript; }
    void SetMetadataScript(const WideString& script) override { Change(fMetadataScript, script); }
    const WideString& GetMetadata() const override { return fMetadata; }
    void SetMetadata(const WideString& metadata) override { Change(fMetadata, metadata); }
    const WideString& GetUpdateScript() const override { return fUpdateScript; }
    void SetUpdateScript(const WideString& script) override { Change(fUpdateScript, script); }
    eRuleUsage GetUsage() const override { return fUsage; }
    void SetUsage(eRuleUsage usage) override { Change(fUsage, usage); }
    void SetGroupUsageName(const WideString& name) override { Change(fGroupUsageName, name); }
    const WideString& GetGroupUsageName() const override { return fGroupUsageName; }
    void Copy(const ITBRuleData* source) override;
    ErrorCode Assign(const UIDList& items) override;
    IPMStream* QueryPreview() const override;
    void Reset(bool16 clearName) override;
    ErrorCode ImportFromStream(const UIDRef& parent, const PMPoint* position, PMRect::PointIndex anchor,
                               UIDList& placed, PMString* errorText) const override;
    uint64 GetTimeStamp() const override { return fTimeStamp; }
    IPMStream* QuerySnippetStream() const override;
    void TimeStampAsNow() override;
    ErrorCode GetListOfFieldsUsed(K2Vector<WideString>& names) const override;
    bool16 IsDefaultRule() const override { return fFilters.empty() ? kTrue : kFalse; }
    bool16 HasSnippetFunction() const override { return IsSnippet() && !fFunction.empty() ? kTrue : kFalse; }
    int32 FilterCriteriaMatchCount(ITBProductGroupWrapper* wrapper) const override;
    void AddFilter(const WideString& field, ITBDSVFilter::eOperand op, const WideString& value) override;
    int32 GetFilterIndex(const WideString& field, ITBDSVFilter::eOperand op, const WideString* value) const override;
    void RemoveFilterByIndex(int32 index) override;
    bool16 GetNthFilter(int32 index, WideString& field, ITBDSVFilter::eOperand& op, WideString& value) const override;
    int32 GetFilterCount() const override { return static_cast<int32>(fFilters.size()); }
    filter_iterator begin_filter() const override { return fFilters.begin(); }
    filter_iterator end_filter() const override { return fFilters.end(); }
    ErrorCode Export(const IDFile& folder) const override;
    ErrorCode ExportToFile(const IDFile& file) const override;
    ErrorCode ImportFromFile(const IDFile& file) override;
    ErrorCode ReadWriteXML(ITBXMLClassMapper* mapper) override;
    bool16 HasSnippet() const override { return fSnippet.empty() ? kFalse : kTrue; }
    ErrorCode CreatePageItems(const UIDRef& parent) override;
    PMPoint GetSize() const override { return PMPoint(fWidth, fHeight); }

    // The host's persistence entry.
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
    void Change(T& member, const T& value)
    {
        if (member == value) return;
        PreDirty();
        member = value;
    }
    // Reset without marking the object changed.
    void ResetMembers(bool16 clearName);
    void DeleteMemberData();
    // The stream form after its version; false when the stream turned out damaged.
    bool ReadWriteBody(IPMStream* stream, int16 version);
    // The layout of the first stored version, kept for the documents and rule files of it.
    bool ReadVersion1(IPMStream* stream);
    void ReadWriteXMLScript(ITBXMLClassMapper* mapper, const char* element, WideString& text, bool16 normalise);
    void ReadWriteXMLItems(ITBXMLClassMapper* mapper);

    eRuleType fType = eSnippet;
    eRuleUsage fUsage = eUsageUnknown;
    int32 fRegenerateFlags = kDefaultRegenerateFlags;
    WideString fName;
    WideString fGroupUsageName;
    // Absent while empty.
    std::string fSnippet;
    std::string fPreview;
    uint64 fTimeStamp = 0;
    PMReal fWidth = 0;
    PMReal fHeight = 0;
    FilterList fFilters;
    WideString fFunction;
    WideString fKeyScript;
    WideString fUpdateScript;
    WideString fMetadataScript;
    WideString fMetadata;
};
