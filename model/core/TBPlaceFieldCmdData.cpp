/*
 * Holds the objects, flag and text position that a command works on, with one reference for each
 * object that is not null. Set takes the new references before it gives back the old ones, and the
 * destructor gives back the last.
 */
#include "TBPlaceFieldCmdData.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBPlaceFieldCmdData, kTBPlaceFieldCmdDataImpl)

TBPlaceFieldCmdData::~TBPlaceFieldCmdData()
{
    ReleaseProject();
    ReleaseProduct();
    ReleaseField();
}

void TBPlaceFieldCmdData::Set(ITBProject* project, ITBRecord* record, ITBField* field, ePlacedFlag placed,
                              int32 textPosition)
{
    // References first, so that setting the same objects again never drops their last one.
    if (project) project->AddRef();
    if (record) record->AddRef();
    if (field) field->AddRef();
    ReleaseProject();
    ReleaseProduct();
    ReleaseField();
    // The old references are gone by now, so plain assignment loses none. A null argument simply
    // empties its slot.
    fProject = project;
    fProduct = record;
    fField = field;
    fPlaced = placed;
    fTextPos = textPosition;
}

void TBPlaceFieldCmdData::ReleaseProject()
{
    if (fProject) fProject->Release();
    fProject = nullptr;
}

void TBPlaceFieldCmdData::ReleaseProduct()
{
    if (fProduct) fProduct->Release();
    fProduct = nullptr;
}

void TBPlaceFieldCmdData::ReleaseField()
{
    if (fField) fField->Release();
    fField = nullptr;
}
