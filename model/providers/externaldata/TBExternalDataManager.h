#pragma once
// The external data of a combined data source (see ITBExternalDataManager): its sources and
// links, their XML, the gathering of the sources into one record list and the join of those
// records into rows.

#include "ITBExternalDataManager.h"
#include "objectmodel/CPMUnknown.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ITBRecord;
class TBExternalDataJoinIndex;

class TBExternalDataManager : public CPMUnknown<ITBExternalDataManager> {
public:
    explicit TBExternalDataManager(IPMUnknown* boss);
    ~TBExternalDataManager() override;

    bool16 HasExternalDataSources() const override { return fDataSources.empty() ? kFalse : kTrue; }
    ITBRecordList* QueryLinkedRecordList(ITBRecordList* records, ITBFieldDefinitionList* fields, int32& errorCode,
                                         PMString& errorMessage) override;
    bool16 IsDataSourceFieldName(const PMString& name) const override
    {
        return name == fDataSourceFieldName ? kTrue : kFalse;
    }
    const PMString& GetDataSourceFieldName() const override { return fDataSourceFieldName; }
    void SetDataSourceFieldName(const PMString& name) override;

    int32 GetExternalDataSourceCount() const override { return static_cast<int32>(fDataSources.size()); }
    SourcePtr GetNthExternalDataSource(int32 index) const override;
    SourcePtr GetExternalDataSource(const PMString& name) const override;
    SourcePtr FindDataSourceByFieldName(const PMString& fieldName) const override;
    void RemoveExternalDataSource(const PMString& name) override;
    void AddExternalDataSource(const SourcePtr& source) override;
    SourcePtr NewExternalDataSource() const override;

    int32 GetExternalDataLinkCount() const override { return static_cast<int32>(fLinks.size()); }
    LinkPtr GetNthExternalDataLink(int32 index) const override;
    void RemoveExternalDataLink(int32 index) override;
    void AddExternalDataLink(const LinkPtr& link) override;
    LinkPtr NewExternalDataLink() const override;
    bool16 HasRootExternalDataLink() const override;
    void PrepareForEvaluation(ITBFieldDefinitionList* fields) override;

    int32 LoadExternalData(ITBRecordList* records, ITBFieldDefinitionList* fields, PMString& errorMessage,
                           RangeProgressBar* bar) override;
    int32 GetProgressBarSteps(ITBRecordList* records) override;
    PMString FindSourceCycle(const PMString& dataSourceName) const override;

    void ReadWriteXML(ITBXMLClassMapper* mapper) override;

private:
    using Range = std::pair<int32, int32>;

    void _LoadExternalData(const SourcePtr& source, ITBRecordList* records, ITBFieldDefinitionList* fields);
    [[noreturn]] void _ThrowVerboseErrorForDataSource(const SourcePtr& source, int32 code, const PMString& text) const;
    void _BuildDataSourceRecordMap(ITBRecordList* records);
    void _BuildDataSourceFieldMap(ITBFieldDefinitionList* fields);
    void _ProcessLinkRecords(ITBRecordList* records, int32 parentLinkID, ITBRecord* row, ITBRecordList* result);
    void _JoinRecord(const PMString& sourceName, ITBRecord* row, ITBRecord* record);
    [[noreturn]] static void _ThrowFieldNotFound(const PMString& name);

    // Positions [first, end) of the source's records in the gathered list; empty for a name
    // without records.
    Range RangeOf(const PMString& sourceName) const;
    // The prepared index of a child link for the current join, built at its first use; nil
    // when its condition has no equality to look candidates up by.
    const TBExternalDataJoinIndex* IndexFor(const ITBExternalDataLink& link, ITBRecordList* records);
    // The names of the sources a link and the links under it attach.
    std::vector<PMString> SourcesAttachedBelow(const ITBExternalDataLink& link) const;

    std::vector<SourcePtr> fDataSources;
    std::vector<LinkPtr> fLinks;
    // Set while LoadExternalData runs: a load reached again from inside it is a cycle.
    bool fLoading = false;
    PMString fDataSourceFieldName;
    // Working state of the last join.
    std::map<std::u16string, Range> fDataSourceRecordMap;
    std::vector<SourcePtr> fDataSourceFieldMap;
    std::unordered_map<const ITBExternalDataLink*, std::unique_ptr<TBExternalDataJoinIndex>> fJoinIndexes;
};
