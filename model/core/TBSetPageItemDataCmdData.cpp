#include "TBSetPageItemDataCmdData.h"

#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBSetPageItemDataCmdData, kTBSetPageItemDataCmdDataImpl)

void TBSetPageItemDataCmdData::Set(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
                                   bool16 spiderImport)
{
    fProjectName = projectName;
    fUniqueIdentifier = recordKey;
    fFieldName = fieldName;
    fSpiderImport = spiderImport;
    fType = ITBPageItemData::kFieldFrame;
}

void TBSetPageItemDataCmdData::Set(const PMString& projectName, const PMString& recordKey, const PMString& fieldName,
                                   const PMString& command, bool16 spiderImport)
{
    Set(projectName, recordKey, fieldName, spiderImport);
    fComputedFieldCommand = command;
}

void TBSetPageItemDataCmdData::Set(const PMString& fieldName, const PMString& command)
{
    fFieldName = fieldName;
    fComputedFieldCommand = command;
    fType = ITBPageItemData::kFieldSpecifierFrame;
}
