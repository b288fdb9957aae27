/*
 * Makes the scratch field definition through the class factory, takes one reference on it, starts
 * it as numeric, and gives that reference back when the data object goes.
 */
#include "TBUIFieldFormatDlgData.h"

#include "ITBClassFactory.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBUIFieldFormatDlgData, kTBUIFieldFormatDlgDataImpl)

TBUIFieldFormatDlgData::TBUIFieldFormatDlgData(IPMUnknown* boss) : CPMUnknown<ITBUIFieldFormatDlgData>(boss)
{
    Utils<ITBClassFactory> factory;
    fScratch = factory ? factory->NewFieldDefinition() : nullptr;
    if (!fScratch) return;
    fScratch->AddRef();
    fScratch->SetType(ITBFieldDefinition::kNumeric);
}

TBUIFieldFormatDlgData::~TBUIFieldFormatDlgData()
{
    if (fScratch) fScratch->Release();
}
