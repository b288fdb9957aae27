#pragma once
// ITBProjectHighLevel on the project boss: every operation queries the project object's
// interfaces when it runs; nothing is kept here.

#include "ITBProjectHighLevel.h"
#include "TBRefCountedList.h"
#include "objectmodel/CPMUnknown.h"

class TBProjectHighLevel : public CPMUnknown<ITBProjectHighLevel> {
public:
    explicit TBProjectHighLevel(IPMUnknown* boss);

    ITBProject* QueryParentProject() override;
    eCacheType GetCacheType() override { return eCacheOn; }
    void PostUpdateFieldDefinition(ITBFieldDefinition* definition, bool16 afterLoad) override;
    void PostUpdateFieldDefinitions(const K2Vector<ITBFieldDefinition*>& definitions, bool16 afterLoad) override;
    bool16 HasOwnFieldDefinitions() override { return kTrue; }
    ErrorCode DoCommandSynchronizeWithDataSource(PMString& error, ITBProject::eSynchronizeType type,
                                                 bool16 showReport) override;
    ErrorCode DoCommandPurgeDeleted(PMString& error, bool16& purged) override;
    ErrorCode DoCommandUpdateDataSource(bool16 allowProviderInterface, PMString& error) override;
    ErrorCode DoSave(int32 flags, PMString& error) override;
    void GetProjectNameList(K2Vector<PMString>& names) override;
    int32 GetDistinctFieldNameList(K2Vector<PMString>& names, bool16 sort, PMString& error) const override;
    void GetFieldGroupNameList(K2Vector<PMString>& names, K2Vector<PMString>& matches, bool16 sort) override;
    int32 GetFieldGroupPairs(const PMString& first, const PMString& second, K2Vector<PMString>& firstNames,
                             K2Vector<PMString>& secondNames) override;
    int32 CountSubProjects() const override { return 0; }
    ITBProject* QuerySubProjectByIndex(int32) const override { return nullptr; }
    void DownloadAllImages(bool16 option) const override;
    bool16 HasURLBasedImageContent() const override;
    ITBFieldDefinition* FindFirstFieldWithName(const PMString& name) const override;
    uint32 GetMaximumTimeStamp() const override;

    // Whether a panel of the project hides records by a filter.
    bool16 AnyPanelsAreFiltered() const;
    // Writes the project's records as a new data source of that provider; 0, or the
    // provider's code with a message.
    ErrorCode SaveAsFileDataSource(const char* providerName, PMString& error);
    void GetFieldsInGroup(const PMString& group, TBRefCountedList<ITBFieldDefinition>& fields,
                          K2Vector<PMString>& parts);
    // The field's name with its group match cut out; empty when the match does not apply.
    PMString GetMatchingPartOfFieldName(ITBFieldDefinition* definition);
    static bool GetDistinctFieldNameListSortProc(const PMString& a, const PMString& b);

    // The report of a synchronisation's counts, as shown to the user.
    static PMString BuildSynchroniseReport(int16 fieldsChanged, uint32 newCount, uint32 updated, uint32 deleted,
                                           bool16 panelsFiltered);
};
