/*
 * Streams an attribute as name then value, and compares two by both texts, null equalling none.
 */
#include "TBAttribute.h"

#include "base/IPMStream.h"

void TBAttribute::ReadWrite(IPMStream* stream)
{
    fName.ReadWrite(stream);
    fValue.ReadWrite(stream);
}

bool16 TBAttribute::Equals(const ITBAttribute* other) const
{
    if (!other) return kFalse;
    return (other->GetName() == fName && other->GetValue() == fValue) ? kTrue : kFalse;
}
