/*
 * Reads, writes and copies a view's lock, which lives as an integer in the IIntData of the same
 * object, so this class holds no state.
 */
#include "TBDSVLockState.h"

#include "ITBXMLClassMapper.h"
#include "TBID.h"

#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBDSVLockState, kTBDSVLockStateImpl)

TBDSVLockState::TBDSVLockState(IPMUnknown* boss) : CPMUnknown<ITBDSVLockState>(boss) {}

void TBDSVLockState::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return;
    InterfacePtr<IIntData> lock(this, IID_IINTDATA);
    if (!lock) return;
    // Any nonzero value counts as locked and is stored back as 1, so a held 2 becomes 1 even when
    // writing.
    bool16 locked = lock->Get() != 0 ? kTrue : kFalse;
    mapper->ReadWriteAttribute(PMString("enabled"), locked, kFalse);
    lock->Set(locked ? 1 : 0);
}

void TBDSVLockState::Clone(ITBDSVLockState* other)
{
    InterfacePtr<IIntData> own(this, IID_IINTDATA);
    InterfacePtr<IIntData> theirs(other, IID_IINTDATA);
    if (own && theirs) own->Set(theirs->Get());
}
