#include "TBPaginationOptions.h"

#include "ITBClassFactory.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBPaginationOptions, kTBPaginationOptionsImpl)

namespace {

// Attributes, content and children of `from` added to `to`, which keeps its name.
void CopyElement(const ITBXMLNode& from, ITBXMLNode& to)
{
    for (int32 i = 0; i < from.NoOfAttributes(); ++i) {
        const ITBXMLAttribute* attribute = from.GetNthAttribute(i);
        if (attribute) to.SetAttribute(attribute->GetName(), attribute->GetValue());
    }
    if (!from.GetContent().IsEmpty()) to.SetContent(from.GetContent());
    for (int32 i = 0; i < from.NoOfChildren(); ++i) {
        const ITBXMLNode* child = from.GetNthChild(i);
        if (child) CopyElement(*child, *to.NewChild(child->GetName()));
    }
}

bool HoldsNothing(const ITBXMLNode* element)
{
    return !element ||
           (element->NoOfAttributes() == 0 && element->NoOfChildren() == 0 && element->GetContent().IsEmpty());
}

bool SameElement(const ITBXMLNode* a, const ITBXMLNode* b)
{
    if (!a || !b) return a == b;
    if (a->NoOfAttributes() != b->NoOfAttributes() || a->NoOfChildren() != b->NoOfChildren() ||
        !(a->GetContent() == b->GetContent()) || !(a->GetName() == b->GetName()))
        return false;
    for (int32 i = 0; i < a->NoOfAttributes(); ++i) {
        const ITBXMLAttribute* left = a->GetNthAttribute(i);
        const ITBXMLAttribute* right = b->GetNthAttribute(i);
        if (!left || !right || !(left->GetName() == right->GetName()) || !(left->GetValue() == right->GetValue()))
            return false;
    }
    for (int32 i = 0; i < a->NoOfChildren(); ++i)
        if (!SameElement(a->GetNthChild(i), b->GetNthChild(i))) return false;
    return true;
}

}  // namespace

TBPaginationOptions::TBPaginationOptions(IPMUnknown* boss) : CPMUnknown<ITBPaginationOptions>(boss) {}

TBPaginationOptions::~TBPaginationOptions()
{
    if (fElement) fElement->Release();
}

void TBPaginationOptions::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    ITBXMLNode* node = mapper ? mapper->GetNode() : nullptr;
    if (!node) return;
    if (mapper->IsReading()) {
        Utils<ITBClassFactory> factory;
        ITBXMLNode* copy = factory ? factory->NewXMLNode() : nullptr;
        if (!copy) return;
        copy->AddRef();
        copy->SetName(node->GetName());
        CopyElement(*node, *copy);
        if (fElement) fElement->Release();
        fElement = copy;
        return;
    }
    if (!mapper->IsWriting()) return;
    node->RemoveAllChildren();
    if (fElement) CopyElement(*fElement, *node);
}

bool16 TBPaginationOptions::Compare(const ITBPaginationOptions* other) const
{
    const auto* options = dynamic_cast<const TBPaginationOptions*>(other);
    if (!options) return kFalse;
    // Options never set and options read from an empty section say the same: nothing.
    if (HoldsNothing(fElement) && HoldsNothing(options->fElement)) return kTrue;
    return SameElement(fElement, options->fElement) ? kTrue : kFalse;
}

namespace {

PMString Attribute(const ITBXMLNode* element, const char* name)
{
    PMString value;
    if (element) element->GetAttributeValueByName(PMString(name, PMString::kDontTranslateDuringCall), value);
    value.SetTranslatable(kFalse);
    return value;
}

}  // namespace

PMString TBPaginationOptions::GetLibraryLocation() const
{
    return Attribute(fElement, "librarylocation");
}

void TBPaginationOptions::SetLibraryLocation(const PMString& location)
{
    if (!fElement) {
        Utils<ITBClassFactory> factory;
        fElement = factory ? factory->NewXMLNode() : nullptr;
        if (!fElement) return;
        fElement->AddRef();
        fElement->SetName(PMString("pagination", PMString::kDontTranslateDuringCall));
    }
    fElement->SetAttribute(PMString("librarylocation", PMString::kDontTranslateDuringCall), location);
}

bool16 TBPaginationOptions::DoesPaginationTypeUseLibrary() const
{
    const int32 type = Attribute(fElement, "paginationtype").GetAsNumber();
    const int32 asset = Attribute(fElement, "assettype").GetAsNumber();
    return type != 4 && type != 5 && type != 7 && asset == 0 ? kTrue : kFalse;
}
