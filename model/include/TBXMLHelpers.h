#pragma once
// A fresh XML parser of the model's own, with an empty tree; null when the XML module is not
// available, which each caller reports in its own way. And the texts documents and labels
// are read from and written to.

#include "ITBXMLParser.h"
#include "TBID.h"
#include "base/MemoryStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <string>
#include <string_view>
#include <vector>

inline InterfacePtr<ITBXMLParser> NewParser()
{
    return InterfacePtr<ITBXMLParser>(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
}

// The parser's document with its XML declaration, as text; empty when it cannot be written.
inline PMString XMLDocumentText(ITBXMLParser* parser)
{
    InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
    if (!parser || !stream || !parser->WriteToStream(stream.get(), kTrue)) return PMString();
    const std::vector<uint8>& bytes = stream->GetBytes();
    PMString text;
    text.SetUTF8String(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    text.SetTranslatable(kFalse);
    return text;
}

// A script label's text as the bytes to parse: the paragraph and line separators that the
// host's label field breaks lines with are no white space to XML, so they read as returns.
inline std::string LabelXMLBytes(const PMString& label)
{
    PMString text(label);
    for (char16_t& unit : text.Units())
        if (unit == 0x2029 || unit == 0x2028) unit = 0x000D;
    return text.GetUTF8String();
}

// A script label's document; nil when it is no XML, `reason` then holding the parser's text
// (untranslated), or when there is no parser, `reason` then empty.
inline InterfacePtr<ITBXMLParser> ParseLabelXML(const PMString& label, PMString& reason)
{
    reason.Clear();
    const std::string bytes = LabelXMLBytes(label);
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) return parser;
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int32>(bytes.size()))) {
        parser->GetErrorString(reason);
        reason.SetTranslatable(kFalse);
        if (reason.IsEmpty()) reason = PMString("the label is not well-formed XML", PMString::kDontTranslateDuringCall);
        return InterfacePtr<ITBXMLParser>();
    }
    return parser;
}
