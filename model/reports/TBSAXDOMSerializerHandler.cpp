#include "TBSAXDOMSerializerHandler.h"

#include "TBID.h"

#include "base/IXMLOutStream.h"
#include "base/WideString.h"
#include "objectmodel/InterfaceFactory.h"
#include "services/IIDXMLDOMNode.h"
#include "services/ISAXAttributeList.h"

#include <string>

namespace {

IXMLOutStream* gOutStream = nullptr;

// HTML's elements that never hold content. An end tag of one is no end at all to an HTML
// reader: "</br>" reads as a second line break.
bool IsVoidElement(const WideString& name)
{
    static const char* const kVoid[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    const std::string text = name.GetUTF8String();
    for (const char* element : kVoid)
        if (text == element) return true;
    return false;
}

void Markup(const char* text)
{
    gOutStream->Write(WideString(text), kFalse, kFalse, kTrue);
}

}  // namespace

void TBSAXDOMSerializerHandler::SetOutStream(IXMLOutStream* stream)
{
    gOutStream = stream;
}

void TBSAXDOMSerializerHandler::StartElement(const WideString&, const WideString& localName, const WideString&,
                                             ISAXAttributeList* attributes, IIDXMLDOMNode*)
{
    if (!gOutStream) return;
    Markup("<");
    gOutStream->Write(localName, kFalse, kFalse, kTrue);
    const int32 count = attributes ? attributes->GetLength() : 0;
    for (int32 i = 0; i < count; ++i) {
        Markup(" ");
        gOutStream->WriteAttributeName(attributes->GetName(i), kFalse);
        Markup(" = ");
        gOutStream->WriteAttributeValue(attributes->GetValue(i), kFalse);
    }
    Markup(">");
}

void TBSAXDOMSerializerHandler::EndElement(const WideString&, const WideString& localName, const WideString&,
                                           IIDXMLDOMNode*)
{
    if (!gOutStream || IsVoidElement(localName)) return;
    Markup("</");
    gOutStream->Write(localName, kFalse, kFalse, kTrue);
    Markup(">");
}

void TBSAXDOMSerializerHandler::Characters(const WideString& text, IIDXMLDOMNode* node)
{
    if (!gOutStream) return;
    const bool inStyle = node && node->GetParentLocalName() == WideString("style");
    gOutStream->Write(text, kFalse, inStyle ? kFalse : kTrue, kTrue);
}

REGISTER_IMPLEMENTATION(TBSAXDOMSerializerHandler, kTBSAXDOMSerializerHandlerImpl)
