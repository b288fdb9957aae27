#include "TBTextTag.h"

namespace {

PMString Untranslatable(const PMString& text)
{
    PMString copy(text);
    copy.SetTranslatable(kFalse);
    return copy;
}

}  // namespace

void TBTextTag::CopyFrom(const ITBTextTag* other)
{
    if (!other || other == this) return;
    fTagName = other->GetTagName();
    fStylesheetName = other->GetStylesheetName();
    fAction = other->GetAction();
    fAffects = other->GetAffects();
}

void TBTextTag::SetTag(const PMString& tagName, int32 affects, int32 action)
{
    SetTagName(tagName);
    fAffects = affects;
    fAction = action;
}

void TBTextTag::SetTagName(const PMString& tagName)
{
    fTagName = Untranslatable(tagName);
}

void TBTextTag::SetStylesheetName(const PMString& name)
{
    fStylesheetName = Untranslatable(name);
}
