/*
 * Takes a new data source through two steps, using the data provider on the same boss: the first
 * only tests that the sheet can be read, the second fills the field definitions. A failed read
 * passes its reason to RefuseNewDataSource, whose result is returned.
 */
#include "TBSpreadsheetUIDataProvider.h"

#include "TBSpreadsheetDataProvider.h"
#include "TBSpreadsheetProvider.h"
#include "TBSpreadsheetProviderID.h"

#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

TBSpreadsheetUIDataProvider::TBSpreadsheetUIDataProvider(IPMUnknown* boss) : TBCUIDataProvider(boss) {}

int32 TBSpreadsheetUIDataProvider::PrepareNewDataSource()
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    // CheckReadable belongs to the concrete class, not the interface. The cast also yields null
    // for a missing provider.
    auto* workbook = dynamic_cast<TBSpreadsheetDataProvider*>(provider.get());
    if (!workbook) return 6;
    PMString error;
    if (workbook->CheckReadable(error)) return 0;
    return RefuseNewDataSource(workbook, error);
}

int32 TBSpreadsheetUIDataProvider::ConfigureNewDataSource()
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    auto* workbook = dynamic_cast<TBSpreadsheetDataProvider*>(provider.get());
    if (!workbook || !definitions || !records) return 6;
    // DeliverFields appends, so a repeated call would otherwise list each field twice. After a
    // failure the list stays empty.
    definitions->EmptyList();
    PMString error;
    if (workbook->DeliverFields(records, definitions, error)) return 0;
    return RefuseNewDataSource(workbook, error);
}

TZ_DEFINE_IMPLEMENTATION_(SpreadsheetFactoryList, TBSpreadsheetUIDataProvider, kTBSpreadsheetUIDataProviderImpl,
                          nullptr)
