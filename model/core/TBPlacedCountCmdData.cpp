/*
 * Collects entries in the order they are added. Each Add takes its own references, even on an
 * object already listed, and the destructor gives back exactly one for each pointer that is not
 * null.
 */
#include "TBPlacedCountCmdData.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

#include <utility>

REGISTER_IMPLEMENTATION(TBPlacedCountCmdData, kTBPlacedCountCmdDataImpl)

TBPlacedCountCmdData::~TBPlacedCountCmdData()
{
    for (Entry& entry : fEntries) {
        if (entry.fProject) entry.fProject->Release();
        if (entry.fRecord) entry.fRecord->Release();
        if (entry.fField) entry.fField->Release();
    }
}

void TBPlacedCountCmdData::Add(ITBProject* project, ITBRecord* record, ITBField* field, const PMString* text)
{
    // A null text is stored as an empty one, so the two cannot be told apart later.
    Entry entry{project, record, field, text ? *text : PMString()};
    entry.fText.SetTranslatable(kFalse);
    if (project) project->AddRef();
    if (record) record->AddRef();
    if (field) field->AddRef();
    fEntries.push_back(std::move(entry));
}
