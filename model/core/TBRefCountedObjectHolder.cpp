#include "TBRefCountedObjectHolder.h"

#include "ITBRefCountedObject.h"
#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"

#include <utility>

TBRefCountedObjectHolder::TBRefCountedObjectHolder(IPMUnknown* boss) : CPMUnknown<ITBRefCountedObjectHolder>(boss) {}

TBRefCountedObjectHolder::~TBRefCountedObjectHolder()
{
    if (fObject) fObject->Release();
}

void TBRefCountedObjectHolder::SetRefCountedObject(ITBRefCountedObject* object)
{
    // The new reference comes first: setting the object already held must not let its
    // count pass through 0.
    if (object) object->AddRef();
    ITBRefCountedObject* previous = std::exchange(fObject, object);
    if (previous) previous->Release();
}

REGISTER_IMPLEMENTATION(TBRefCountedObjectHolder, kTBRefCountedObjectHolderImpl)
