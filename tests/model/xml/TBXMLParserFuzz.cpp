// Any bytes either parse or report an error; whatever parses is written out as text that
// parses again to the same names, attribute values and leaf contents, so no character in
// them can break or change through the writer's escaping. (The content of an element with
// children gathers the writer's indentation when read again, as all reading keeps the
// white space between elements.) One host runs for the whole fuzzing session.

#include "FuzzHost.h"

#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"

#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

InterfacePtr<ITBXMLParser> NewParser()
{
    return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
}

// Names, attribute values and the contents of elements without children, in tree order.
std::string Dump(const ITBXMLNode* node)
{
    std::string text = "<" + node->GetName().GetUTF8String();
    for (int32 i = 0; i < node->NoOfAttributes(); ++i) {
        const ITBXMLAttribute* attribute = node->GetNthAttribute(i);
        text += " " + attribute->GetName().GetUTF8String() + "=[" + attribute->GetValue().GetUTF8String() + "]";
    }
    text += ">";
    if (node->NoOfChildren() == 0) text += node->GetContent().GetUTF8String();
    for (int32 i = 0; i < node->NoOfChildren(); ++i) text += Dump(node->GetNthChild(i));
    return text + "</>";
}

bool Parse(ITBXMLParser* parser, const uint8_t* bytes, size_t size)
{
    return parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes), static_cast<int32>(size), 0, nullptr) != kFalse;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("xmlparser");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InterfacePtr<ITBXMLParser> parser(NewParser());
    if (!parser) std::abort();
    if (!Parse(parser, data, size)) return 0;

    PMString written;
    if (!parser->WriteToPMString(written)) return 0;
    const std::string text = written.GetUTF8String();
    InterfacePtr<ITBXMLParser> again(NewParser());
    if (!Parse(again, reinterpret_cast<const uint8_t*>(text.data()), text.size())) __builtin_trap();
    if (Dump(again->GetRootNode()) != Dump(parser->GetRootNode())) __builtin_trap();
    return 0;
}
