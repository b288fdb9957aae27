#pragma once
// The set-page-item-data command's data: the tag to give a page item and how it was set.

#include "ITBSetPageItemDataCmdData.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class TBSetPageItemDataCmdData : public CPMUnknown<ITBSetPageItemDataCmdData> {
public:
    explicit TBSetPageItemDataCmdData(IPMUnknown* boss) : CPMUnknown<ITBSetPageItemDataCmdData>(boss) {}

    void Set(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
             bool16 spiderImport) override;
    void Set(const PMString& projectName, const PMString& recordKey, const PMString& fieldName, const PMString& command,
             bool16 spiderImport) override;
    void Set(const PMString& fieldName, const PMString& command) override;
    const PMString& GetProjectName() const override { return fProjectName; }
    const PMString& GetUniqueIdentifier() const override { return fUniqueIdentifier; }
    const PMString& GetFieldName() const override { return fFieldName; }
    const PMString& GetComputedFieldCommand() const override { return fComputedFieldCommand; }
    void SetType(ITBPageItemData::eType type) override { fType = type; }
    ITBPageItemData::eType GetType() const override { return fType; }
    bool16 GetSpiderImport() const override { return fSpiderImport; }
    bool16 GetUpdatePlacedCounts() const override { return fUpdatePlacedCounts; }
    void SetUpdatePlacedCounts(bool16 update) override { fUpdatePlacedCounts = update; }

private:
    PMString fProjectName;
    PMString fFieldName;
    PMString fUniqueIdentifier;
    PMString fComputedFieldCommand;
    ITBPageItemData::eType fType = ITBPageItemData::kUntagged;
    bool16 fSpiderImport = kFalse;
    bool16 fUpdatePlacedCounts = kTrue;
};
