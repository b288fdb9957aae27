/*
 * Answers with one shared constant, so the returned reference outlives the field.
 */
#include "TBPlaceHolderField.h"

namespace {

const PMString kNoContent;

}  // namespace

const PMString& TBPlaceHolderField::GetFormattedContent() const
{
    return kNoContent;
}
