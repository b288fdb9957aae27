// TBLogFile::Transform: a report's HTML page made through the host's XML services, the
// parser, the XSLT processor and the serialiser, which hands the result to the plug-in's
// handler that writes it.

#include "TBLogFile.h"

#include "TBID.h"
#include "TBSAXDOMSerializerHandler.h"

#include "base/IPMStream.h"
#include "base/IXMLOutStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IK2ServiceRegistry.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "services/IIDXMLDOMDocument.h"
#include "services/ISAXDOMSerializer.h"
#include "services/ISAXDOMSerializerHandler.h"
#include "services/IXMLDOMParser.h"
#include "services/IXSLTransformer.h"
#include "session/ISession.h"

namespace {

template <class I>
I* QueryXMLService(ServiceID service, ClassID provider)
{
    InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), IID_IK2SERVICEREGISTRY);
    if (!registry) return nullptr;
    InterfacePtr<IK2ServiceProvider> found(registry->QueryServiceProviderByClassID(service, provider));
    return found ? static_cast<I*>(found->QueryInterface(I::kDefaultIID)) : nullptr;
}

// Holds the stream of the transform in progress for the handler, and lets go of it on
// every way out.
class OutStreamScope {
public:
    explicit OutStreamScope(IXMLOutStream* stream) { TBSAXDOMSerializerHandler::SetOutStream(stream); }
    ~OutStreamScope() { TBSAXDOMSerializerHandler::SetOutStream(nullptr); }
    OutStreamScope(const OutStreamScope&) = delete;
    OutStreamScope& operator=(const OutStreamScope&) = delete;
};

}  // namespace

bool16 TBLogFile::Transform(const IDFile& xml, const IDFile& stylesheet, const IDFile& html)
{
    InterfacePtr<IXMLDOMParser> parser(QueryXMLService<IXMLDOMParser>(kXMLParserService, kXMLParserServiceBoss));
    if (!parser) return kFalse;
    InterfacePtr<IPMStream> xmlStream(StreamUtil::CreateFileStreamRead(xml.GetPath()));
    if (!xmlStream) return kFalse;
    InterfacePtr<IIDXMLDOMDocument> document(parser->Parse(xmlStream));
    if (!document) return kFalse;

    InterfacePtr<IPMStream> sheetStream(StreamUtil::CreateFileStreamRead(stylesheet.GetPath()));
    if (!sheetStream) return kFalse;
    InterfacePtr<IXSLTransformer> transformer(
        QueryXMLService<IXSLTransformer>(kXSLTransformerService, kXSLTransformerServiceBoss));
    if (!transformer) return kFalse;
    if (InterfacePtr<IFileData> sheetFile(transformer, IID_IFILEDATA); sheetFile) sheetFile->Set(stylesheet);
    InterfacePtr<IIDXMLDOMDocument> page(transformer->Transform(document, sheetStream, IXSLTransformer::Parameters()));
    if (!page) return kFalse;

    InterfacePtr<ISAXDOMSerializer> serializer(
        QueryXMLService<ISAXDOMSerializer>(kXMLSerializerService, kXMLSerializerServiceBoss));
    if (!serializer) return kFalse;
    // Not indented: line breaks inside the page's cells would show as blanks.
    InterfacePtr<IXMLOutStream> out(XMLStreamUtils::CreateXMLOutStream(html, IXMLOutStream::kUTF8, kFalse));
    if (!out) return kFalse;
    out->DocHeader(WideString("1.0"), kTrue);
    OutStreamScope scope(out);
    InterfacePtr<ISAXDOMSerializerHandler> handler(static_cast<ISAXDOMSerializerHandler*>(
        CreateObject(kTBSAXDOMSerializerHandlerBoss, IID_ISAXDOMSERIALIZERHANDLER)));
    if (!handler) return kFalse;
    if (serializer->Serialize(page, handler) != kSuccess) return kFalse;
    // The stream replaces the old page only when every byte was written.
    return out->Close() == kSuccess;
}
