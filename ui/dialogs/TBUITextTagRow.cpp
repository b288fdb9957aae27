/*
 * Pairs one AddRef with one Release; a null tag is allowed.
 */
#include "TBUITextTagRow.h"

#include "ITBTextTag.h"

TBUITextTagRow::TBUITextTagRow(ITBTextTag* tag) : fTag(tag)
{
    if (fTag) fTag->AddRef();
}

TBUITextTagRow::~TBUITextTagRow()
{
    if (fTag) fTag->Release();
}
