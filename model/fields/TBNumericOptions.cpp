#include "TBNumericOptions.h"

TBNumericOptions::TBNumericOptions()
    : fName("0x53500kTBWholeNumberFormatStringKey"), fMask("#.;-#.", PMString::kDontTranslateDuringCall)
{
}

void TBNumericOptions::SetName(const PMString& name)
{
    if (name == fName) return;
    fName = name;
    SetDirty(kTrue);
}

void TBNumericOptions::SetMask(const PMString& mask)
{
    if (mask == fMask) return;
    fMask = mask;
    fMask.SetTranslatable(kFalse);
    SetDirty(kTrue);
}

void TBNumericOptions::SetCategory(eFormatCategory category)
{
    if (category == fCategory) return;
    fCategory = category;
    SetDirty(kTrue);
}

bool16 TBNumericOptions::operator==(const TBNumericOptions& other) const
{
    return (fName == other.fName && fMask == other.fMask && fCategory == other.fCategory) ? kTrue : kFalse;
}

void TBNumericOptions::SetDirty(bool16 dirty)
{
    fDirty = dirty;
    if (dirty) ++fRevisionNumber;
}
