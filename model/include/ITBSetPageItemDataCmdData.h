#pragma once
// The data of the set-page-item-data command: the tag a page item is given. The type
// records how it was filled: 1 by a Set with a data source name, 2 by the two-value Set,
// and 0 when nothing was set (the command then clears the item's tag).

#include "ITBPageItemData.h"
#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class PMString;

class ITBSetPageItemDataCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSETPAGEITEMDATACMDDATA;

    // Type 1; the computed-field command is left as it is.
    virtual void Set(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
                     bool16 spiderImport) = 0;
    // Type 1.
    virtual void Set(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
                     const PMString& command, bool16 spiderImport) = 0;
    // Type 2; data source name and record key are left as they are.
    virtual void Set(const PMString& fieldName, const PMString& command) = 0;
    virtual const PMString& GetProjectName() const = 0;
    virtual const PMString& GetUniqueIdentifier() const = 0;
    virtual const PMString& GetFieldName() const = 0;
    virtual const PMString& GetComputedFieldCommand() const = 0;
    virtual void SetType(ITBPageItemData::eType type) = 0;
    virtual ITBPageItemData::eType GetType() const = 0;
    virtual bool16 GetSpiderImport() const = 0;
    // Whether the command moves placed counts from the item's old field to the new one (on
    // unless switched off).
    virtual bool16 GetUpdatePlacedCounts() const = 0;
    virtual void SetUpdatePlacedCounts(bool16 update) = 0;
};
