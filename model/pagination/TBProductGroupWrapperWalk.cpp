// The wrapper tree written as XML, the source document of XSL tables.

#include "TBProductGroupWrapperCommon.h"
#include "TBStringUtils.h"
#include "TBTopLevelGroupWrapper.h"

#include "ITBField.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include <memory>

namespace {

void CopyElement(const ITBXMLNode* from, ITBXMLNode* to)
{
    for (int32 i = 0; i < from->NoOfAttributes(); ++i)
        if (const ITBXMLAttribute* attribute = from->GetNthAttribute(i))
            to->SetAttribute(attribute->GetName(), attribute->GetValue());
    if (!from->GetContent().IsEmpty()) to->SetContent(from->GetContent());
    for (int32 i = 0; i < from->NoOfChildren(); ++i)
        if (const ITBXMLNode* child = from->GetNthChild(i)) CopyElement(child, to->NewChild(child->GetName()));
}

// A field's own XML document, its elements under `element`.
void ParseInto(const PMString& content, ITBXMLNode* element)
{
    std::unique_ptr<char[]> utf8(TBStringUtils::ConvertStringToUTF8(content));
    if (!utf8) throw TBError(1, Untranslatable("The field's content cannot be converted to UTF-8"));
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) throw TBError(__FILE__, __LINE__);
    const std::string bytes(utf8.get());
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size()))) {
        PMString reason;
        parser->GetErrorString(reason);
        throw TBError(1, Untranslatable(reason), kTrue);
    }
    const ITBXMLNode* root = parser->GetRootNode();
    for (int32 i = 0; root && i < root->NoOfChildren(); ++i)
        if (const ITBXMLNode* child = root->GetNthChild(i)) CopyElement(child, element->NewChild(child->GetName()));
}

bool StartsWithXMLDeclaration(const PMString& text)
{
    return text.Units().rfind(u"<?xml", 0) == 0;
}

}  // namespace

void TBProductGroupWrapperCommon::WalkWrapper(ITBXMLNode* node)
{
    if (!node) return;
    const int32 type = GetType();
    ITBXMLNode* element = node;
    if (type == kGroupWrapper) {
        element = node->NewChild(Untranslatable("group"));
        const PMString name = GetGroupName();
        if (name != PMString(TBTopLevelGroupWrapper::kGroupName)) element->SetAttribute(Untranslatable("name"), name);
    } else if (type == kRelationalGroupWrapper) {
        PMString name = GetGroupName();
        if (name != PMString(TBTopLevelGroupWrapper::kGroupName))
            TBStringUtils::MakeXMLNodeFriendly(name);
        else
            name.Clear();
        if (!name.IsEmpty()) element = node->NewChild(name);
    } else {
        element = node->NewChild(Untranslatable("record"));
        for (int32 i = 0; i < GetNumberOfFields(); ++i) {
            ITBField* field = GetFieldByIndex(static_cast<uint32>(i));
            if (!field) continue;
            PMString name = field->GetName();
            TBStringUtils::MakeXMLNodeFriendly(name);
            if (name.IsEmpty()) continue;
            ITBXMLNode* value = element->NewChild(name);
            const PMString& content = field->GetFormattedContent();
            if (StartsWithXMLDeclaration(content)) {
                ParseInto(field->GetContent(), value);
                continue;
            }
            const PMString legal = TBStringUtils::StripIllegalXMLContent(content);
            if (TBStringUtils::ContainsIllegalXMLNodeContent(legal))
                value->SetCDATAContent(legal);
            else
                value->SetContent(legal);
        }
    }
    for (int32 i = 0; i < Length(); ++i)
        if (ITBProductGroupWrapper* child = GetByIndex(static_cast<uint32>(i))) child->WalkWrapper(element);
}
