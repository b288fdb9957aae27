#include "TBFieldDefinition.h"

void TBFieldDefinition::SetName(const PMString& name)
{
    if (name == fName) return;
    fName = name;
    fName.SetTranslatable(kFalse);
    SetDirty(kTrue);
}

void TBFieldDefinition::SetType(eFieldType type)
{
    if (type == fType) return;
    fType = type;
    SetDirty(kTrue);
}

void TBFieldDefinition::SetCustomFieldType(int16 type)
{
    if (type == fCustomFieldType) return;
    fCustomFieldType = type;
    SetDirty(kTrue);
}

void TBFieldDefinition::SetCustomFieldContent(const PMString& content)
{
    if (content == fCustomFieldContent) return;
    fCustomFieldContent = content;
    fCustomFieldContent.SetTranslatable(kFalse);
    SetDirty(kTrue);
}

void TBFieldDefinition::SetDirty(bool16 dirty)
{
    fDirty = dirty;
    if (dirty) ++fRevisionNumber;
}

void TBFieldDefinition::SetFlag(bool16& member, bool16 value)
{
    const bool16 normalised = value ? kTrue : kFalse;
    if (normalised == member) return;
    member = normalised;
    SetDirty(kTrue);
}
