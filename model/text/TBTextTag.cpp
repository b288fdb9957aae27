/*
 * Holds one text tag, made of a tag name, a stylesheet name, what it affects and which action it
 * takes, and moves it to and from XML attributes. The setters and ReadWriteXML keep both names
 * marked as not translatable. ValidateStylesheet is the one method that looks outside the object:
 * it searches the styles of the front document.
 */
#include "TBTextTag.h"

#include "ITBUtils.h"
#include "ITBXMLClassMapper.h"
#include "TBUntranslatable.h"

#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IStyleGroupManager.h"
#include "text/StyleUtils.h"

void TBTextTag::CopyFrom(const ITBTextTag* other)
{
    // Copying from itself would change nothing, and a null source leaves the tag as it is.
    if (!other || other == this) return;
    fTagName = other->GetTagName();
    fStylesheetName = other->GetStylesheetName();
    fAction = other->GetAction();
    fAffects = other->GetAffects();
}

// Leaves the stylesheet name untouched, so a caller that reuses a tag has to set that name
// separately.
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

void TBTextTag::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return;
    mapper->ReadWriteAttribute(Untranslatable("tagname"), fTagName, kTrue, kFalse);
    mapper->ReadWriteAttribute(Untranslatable("sheetname"), fStylesheetName, kFalse, kFalse);
    // The enumerations map the stored integers to the words in the XML. They are cleared between
    // the attributes so that the words for "affects" are not offered for "action".
    mapper->ClearEnumerations();
    mapper->AddEnumeration(kCharacterAttributes, Untranslatable("character attributes"));
    mapper->AddEnumeration(kParagraphAttributes, Untranslatable("paragraph attributes"));
    mapper->ReadWriteAttribute(Untranslatable("affects"), fAffects, kFalse);
    mapper->ClearEnumerations();
    mapper->AddEnumeration(kApplyStylesheet, Untranslatable("apply stylesheet"));
    mapper->AddEnumeration(kApplyStyleOverrides, Untranslatable("apply stylestyle overrides"));
    mapper->AddEnumeration(kClearStyleOverrides, Untranslatable("clear stylesheet overrides"));
    mapper->ReadWriteAttribute(Untranslatable("action"), fAction, kFalse);
    mapper->ClearEnumerations();
    // Reading fills both strings through the mapper and not through the setters, so the not
    // translatable mark is put back here.
    fTagName.SetTranslatable(kFalse);
    fStylesheetName.SetTranslatable(kFalse);
}

// The answer depends on the document in front at the time of the call, and without one it is
// kFalse. Every value of fAffects other than kCharacterAttributes is looked up among the paragraph
// styles.
bool16 TBTextTag::ValidateStylesheet() const
{
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    if (!front.GetDataBase()) return kFalse;
    const IStyleInfo::StyleKind kind =
        fAffects == kCharacterAttributes ? IStyleInfo::kCharacterStyle : IStyleInfo::kParagraphStyle;
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(front.GetDataBase(), kind));
    Utils<ITBUtils> utils;
    if (!manager || !utils) return kFalse;
    PMString name(fStylesheetName);
    name.SetTranslatable(kFalse);
    return utils->FindStyleByName(manager, name).IsValid() ? kTrue : kFalse;
}

bool16 TBTextTag::IsEqual(const ITBTextTag* other) const
{
    if (!other) return kFalse;
    return fTagName == other->GetTagName() && fAffects == other->GetAffects() && fAction == other->GetAction() &&
                   fStylesheetName == other->GetStylesheetName()
               ? kTrue
               : kFalse;
}
