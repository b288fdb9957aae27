/*
 * Stores each named object as its UIDRef in a map keyed by the UTF-8 form of the name; setting a
 * name again replaces its entry.
 */
#include "TBUIExternalDataDialogData.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBUIExternalDataDialogData, kTBUIExternalDataDialogDataImpl)

void TBUIExternalDataDialogData::SetNamedValue(const PMString& name, IPMUnknown* value)
{
    // A reference, not the object: the dialog outlives no caller's pointer.
    fValues[name.GetUTF8String()] = value ? ::GetUIDRef(value) : UIDRef();
}

UIDRef TBUIExternalDataDialogData::GetNamedValue(const PMString& name) const
{
    // A name never set and one set to null both give an empty UIDRef.
    const auto found = fValues.find(name.GetUTF8String());
    return found == fValues.end() ? UIDRef() : found->second;
}
