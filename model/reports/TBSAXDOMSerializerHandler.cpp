/*
 * Turns the events of a DOM walk into HTML text on an output stream: a start tag with its
 * attributes, the text, then an end tag unless the element is void. SetOutStream must be called
 * before the walk, since events are dropped while no stream is set. The stream is shared by every
 * handler, so two walks cannot write to different streams at the same time.
 */
#include "TBSAXDOMSerializerHandler.h"

#include "TBID.h"

#include "base/IXMLOutStream.h"
#include "base/WideString.h"
#include "objectmodel/InterfaceFactory.h"
#include "services/IIDXMLDOMNode.h"
#include "services/ISAXAttributeList.h"

#include <string>

namespace {

// Only borrowed: nothing here deletes it, so whoever sets it must keep it alive until it is
// replaced or set to nil.
IXMLOutStream* gOutStream = nullptr;

// HTML's elements that never hold content. An end tag of one is no end at all to an HTML
// reader: "</br>" reads as a second line break.
bool IsVoidElement(const WideString& name)
{
    static const char* const kVoid[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    // The comparison is exact and in lower case: "br" is void, "BR" is not.
    const std::string text = name.GetUTF8String();
    for (const char* element : kVoid)
        if (text == element) return true;
    return false;
}

void Markup(const WideString& text)
{
    // Does not test the stream itself; each handler method does so before its first call.
    gOutStream->Write(text, kFalse, kFalse, kTrue);
}

// Made once: a page has a few of each per cell.
const WideString& Open()
{
    static const WideString text("<");
    return text;
}
const WideString& Close()
{
    static const WideString text(">");
    return text;
}
const WideString& OpenEnd()
{
    static const WideString text("</");
    return text;
}
const WideString& Blank()
{
    static const WideString text(" ");
    return text;
}
const WideString& Equals()
{
    static const WideString text(" = ");
    return text;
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
    Markup(Open());
    gOutStream->Write(localName, kFalse, kFalse, kTrue);
    const int32 count = attributes ? attributes->GetLength() : 0;
    for (int32 i = 0; i < count; ++i) {
        Markup(Blank());
        gOutStream->WriteAttributeName(attributes->GetName(i), kFalse);
        Markup(Equals());
        gOutStream->WriteAttributeValue(attributes->GetValue(i), kFalse);
    }
    // Void elements are closed with a plain ">" as well, so a line break comes out as "<br>" and
    // EndElement adds nothing.
    Markup(Close());
}

void TBSAXDOMSerializerHandler::EndElement(const WideString&, const WideString& localName, const WideString&,
                                           IIDXMLDOMNode*)
{
    if (!gOutStream || IsVoidElement(localName)) return;
    Markup(OpenEnd());
    gOutStream->Write(localName, kFalse, kFalse, kTrue);
    Markup(Close());
}

void TBSAXDOMSerializerHandler::Characters(const WideString& text, IIDXMLDOMNode* node)
{
    if (!gOutStream) return;
    static const WideString style("style");
    // HTML readers do not decode entities inside a style element, so its text is written with the
    // same flags as the markup, which leaves a ">" in a selector as it is.
    const bool inStyle = node && node->GetParentLocalName() == style;
    gOutStream->Write(text, kFalse, inStyle ? kFalse : kTrue, kTrue);
}

REGISTER_IMPLEMENTATION(TBSAXDOMSerializerHandler, kTBSAXDOMSerializerHandlerImpl)
