#include "TBTextOptions.h"

#include "TBTextConversions.h"

const char* const TBTextOptions::kDefaultWhiteSpaceMetaList = " ^i^y^t^n^p^S^-^f^>^m^3^4^%^/^s^<^|";

namespace {

PMString Untranslatable(const PMString& text)
{
    PMString copy(text);
    copy.SetTranslatable(kFalse);
    return copy;
}

}  // namespace

TBTextOptions::TBTextOptions()
    : fWhiteSpaceMetaList(kDefaultWhiteSpaceMetaList, PMString::kDontTranslateDuringCall),
      fIgnoreWhitespaceChars(fWhiteSpaceMetaList)
{
    TBTextConversions::ConvertFromUI(fIgnoreWhitespaceChars);
}

void TBTextOptions::SetHTMLType(eHTMLType type)
{
    if (type == fHTMLType) return;
    fHTMLType = type;
    SetDirty(kTrue);
}

void TBTextOptions::SetHTMLFlags(int32 flags)
{
    if (flags == fHTMLFlags) return;
    fHTMLFlags = flags;
    SetDirty(kTrue);
}

void TBTextOptions::SetWhiteSpaceMetaList(const PMString& list)
{
    if (list == fWhiteSpaceMetaList) return;
    fWhiteSpaceMetaList = Untranslatable(list);
    fIgnoreWhitespaceChars = fWhiteSpaceMetaList;
    TBTextConversions::ConvertFromUI(fIgnoreWhitespaceChars);
    SetDirty(kTrue);
}

void TBTextOptions::SetDirty(bool16 dirty)
{
    fDirty = dirty;
    if (dirty) ++fRevisionNumber;
}

void TBTextOptions::SetText(PMString& member, const PMString& value)
{
    if (value == member) return;
    member = Untranslatable(value);
    SetDirty(kTrue);
}

void TBTextOptions::SetFlag(bool16& member, bool16 value)
{
    const bool16 normalised = value ? kTrue : kFalse;
    if (normalised == member) return;
    member = normalised;
    SetDirty(kTrue);
}
