/*
 * Saves an object as an XML document on a host stream and loads it back, using one callback for
 * both directions. Each call makes its own parser and wraps it in a mapper. Writing runs the
 * callback first and then sends the parser's tree out; reading parses first and then runs the
 * callback over the tree. No state outlives a call, and errorText is set to "unknown" before any
 * check, so early returns leave that text.
 */
#include "TBXMLObjectStream.h"

#include "ITBPreferenceManager.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBUntranslatable.h"
#include "TBXMLClassMapper.h"
#include "TBXMLHelpers.h"
#include "base/IXMLOutStream.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <memory>

namespace {

struct XMLStreamReleaser {
    // The stream is reference counted, so the holder gives up its reference on every return path
    // instead of deleting it.
    void operator()(IXMLOutStream* stream) const { stream->Release(); }
};
using XMLStreamHolder = std::unique_ptr<IXMLOutStream, XMLStreamReleaser>;

}  // namespace

namespace TBXMLObjectStream {

bool16 Write(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText, bool16 withoutNestedElement)
{
    errorText = Untranslatable("unknown");
    if (!stream || !readWriteXML) return kFalse;
    XMLStreamHolder xml(XMLStreamUtils::CreateXMLOutStream(stream, IXMLOutStream::kUTF8, kTrue));
    if (!xml) return kFalse;
    xml->DocHeader(WideString("1.0"), kTrue);
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) return kFalse;

    try {
        TBXMLClassMapper mapper(parser.get(), withoutNestedElement ? PMString() : PMString("tabrova"),
                                ITBXMLClassMapper::eWrite);
        // The callback fills the parser's tree; elements reach the stream only in WriteToStream
        // below, so a throw here leaves none written, although DocHeader has already been called.
        readWriteXML(&mapper);
        // Objects stored this way keep everything in attributes and child elements.
        // A stream that lost bytes on closing is a failed write too.
        if (parser->WriteToStream(xml.get(), kFalse) && xml->Close() == kSuccess) return kTrue;
        errorText = Untranslatable("Error Writing To Stream");
    } catch (const TBXMLClassMapper::RuleViolationException& e) {
        // Caught ahead of the catch-all, which would lose the rule's own message.
        errorText = e.GetMessage();
    } catch (...) {
        errorText = Untranslatable("Unknown Exception While Parsing XML");
    }
    return kFalse;
}

bool16 Read(IPMStream* stream, const ReadWriteXMLProc& readWriteXML, PMString& errorText)
{
    errorText = Untranslatable("unknown");
    if (!stream || !readWriteXML) return kFalse;
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) return kFalse;

    try {
        parser->ResetRoot();
        // Separator 0 turns namespace processing off, and with a null key a marked, scrambled
        // stream is parsed as it stands.
        if (!parser->ParseStream(stream, 0, nullptr, kFalse, nullptr)) {
            PMString reason;
            // Malformed XML gives a reason ending in "at line N"; a failed seek or read sets none.
            parser->GetErrorString(reason);
            errorText = Untranslatable(PMString("Error Reading XML\n") + reason);
            return kFalse;
        }
        TBXMLClassMapper mapper(parser.get(), PMString(), ITBXMLClassMapper::eRead);
        readWriteXML(&mapper);
        return kTrue;
    } catch (const TBXMLClassMapper::RuleViolationException& e) {
        errorText = e.GetMessage();
    } catch (...) {
        errorText = Untranslatable("Error Accessing XML");
    }
    return kFalse;
}

}  // namespace TBXMLObjectStream

bool16 WriteToXMLStream(IPMStream* stream, ITBPreferenceManager* preferences, PMString& errorText)
{
    return WriteInterfaceToXMLStream(stream, preferences, errorText, kFalse);
}

bool16 ReadFromXMLStream(IPMStream* stream, ITBPreferenceManager* preferences, PMString& errorText)
{
    return ReadInterfaceFromXMLStream(stream, preferences, errorText);
}
