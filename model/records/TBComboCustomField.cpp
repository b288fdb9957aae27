/*
 * Duplicates a field through Clone, then carries over its place-holder flag.
 */
#include "TBComboCustomField.h"

ITBField* TBComboCustomField::Duplicate() const
{
    auto* copy = new TBComboCustomField;
    Clone(copy);
    copy->SetPlaceHolder(fPlaceHolder);
    return copy;
}
