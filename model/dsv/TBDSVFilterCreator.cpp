#include "TBDSVFilterCreator.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVFilterCreator, kTBDSVFilterCreatorImpl)

TBDSVFilterCreator::TBDSVFilterCreator(IPMUnknown* boss) : CPMUnknown<ITBDSVFilterCreator>(boss) {}

void TBDSVFilterCreator::SetField(const PMString& field)
{
    if (field == fField) return;
    PreDirty();
    fField = field;
    fField.SetTranslatable(kFalse);
}

void TBDSVFilterCreator::Store(bool16& field, bool16 on)
{
    const bool16 value = on ? kTrue : kFalse;
    if (field == value) return;
    PreDirty();
    field = value;
}

void TBDSVFilterCreator::Clone(const ITBDSVFilterCreator* other)
{
    if (!other || other == this) return;
    SetField(other->GetField());
    SetOnSynchronize(other->GetOnSynchronize());
    SetRemovePrevious(other->GetRemovePrevious());
}

void TBDSVFilterCreator::ReadWrite(IPMStream* stream, ImplementationID)
{
    fField.ReadWrite(stream);
    if (stream->IsReading()) fField.SetTranslatable(kFalse);
    stream->XferBool(fOnSynchronize);
    stream->XferBool(fRemovePrevious);
}
