// The XML services over libxml2 and libxslt: the parser (kXMLParserService), the XSLT 1.0
// transformer (kXSLTransformerService) and the serialiser into SAX events
// (kXMLSerializerService), with their provider classes.

#include "services/IIDXMLDOMDocument.h"
#include "services/IIDXMLDOMNode.h"
#include "services/ISAXAttributeList.h"
#include "services/ISAXDOMSerializer.h"
#include "services/ISAXDOMSerializerHandler.h"
#include "services/IXMLDOMParser.h"
#include "services/IXSLTransformer.h"
#include "services/ServicesIDs.h"

#include "XMLLibrary.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Neither the network nor a document type definition is ever read.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The text is marked as not to be translated, as it may hold a library's own message with names
// and line numbers in it.
PMString Text(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// libxml2 leaves a pointer null where there is nothing, such as the content of an empty processing
// instruction; that becomes an empty string here.
WideString Wide(const xmlChar* text)
{
    return WideString(text ? reinterpret_cast<const char*>(text) : "");
}

// A document with its own count; a transformed one keeps its stylesheet, whose dictionary
// the result's names live in, until it goes.
class DOMDocument : public IIDXMLDOMDocument {
public:
    // Takes over both pointers and frees them at the end. The stylesheet is null for a parsed
    // document. The count starts at one, which belongs to whoever receives the object, so Parse
    // and Run return it without another AddRef.
    DOMDocument(xmlDocPtr document, xsltStylesheetPtr stylesheet) : fDocument(document), fStylesheet(stylesheet) {}

    // Both accepted ids give this same object with one more reference, which the caller must
    // release; for other ids the count stays as it was.
    IPMUnknown* QueryInterface(PMIID iid) const override
    {
        if (iid != IID_IIDXMLDOMDOCUMENT && iid != IID_IBOSS) return nullptr;
        AddRef();
        return const_cast<DOMDocument*>(this);
    }
    void AddRef() const override { ++fCount; }
    void Release() const override
    {
        if (--fCount == 0) delete this;
    }
    void* GetNativeDocument() const override { return fDocument; }

private:
    // Private, so that the object can go only through Release. The document is freed first, while
    // the dictionary that its names may live in still stands.
    ~DOMDocument() override
    {
        xmlFreeDoc(fDocument);
        if (fStylesheet) xsltFreeStylesheet(fStylesheet);
    }

    xmlDocPtr fDocument;
    xsltStylesheetPtr fStylesheet;
    // Mutable because AddRef and Release are const, as the interface has them.
    mutable std::atomic<int> fCount{1};
};

// The pointer is borrowed: it is good only while the caller holds a reference to the wrapper, and
// must not be freed. A null wrapper gives null.
xmlDocPtr NativeDocument(IIDXMLDOMDocument* document)
{
    return document ? static_cast<xmlDocPtr>(document->GetNativeDocument()) : nullptr;
}

std::string LastError(xmlParserCtxtPtr parser, const char* otherwise)
{
    const xmlError* last = xmlCtxtGetLastError(parser);
    std::string message = last && last->message ? last->message : otherwise;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (last && last->line > 0) message += " (line " + std::to_string(last->line) + ")";
    return message;
}

// Returns a document the caller must free, or null with error filled in. The url is the address
// that relative references inside the document are resolved against; null means there is none.
xmlDocPtr ParseBytes(const std::vector<uint8>& bytes, const char* url, std::string& error)
{
    // libxml2 takes the length as an int, so anything above 2147483647 bytes is refused before the
    // cast below could change its value.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "the document is too large";
        return nullptr;
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) {
        error = "out of memory";
        return nullptr;
    }
    // The encoding is passed as null, which leaves libxml2 to find it from the byte order mark or
    // the XML declaration. The options silence printed errors, but the context still records the
    // last one for LastError.
    xmlDocPtr document = xmlCtxtReadMemory(parser, reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), url, nullptr, kParseOptions);
    // A tree built from text that is not well formed is dropped, so a caller gets either a
    // well-formed document or null.
    if (document && !parser->wellFormed) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    // The message is copied out before the next line frees the context that owns it.
    if (!document) error = LastError(parser, "the text is not XML");
    xmlFreeParserCtxt(parser);
    return document;
}

class XMLParser : public CPMUnknown<IXMLDOMParser> {
public:
    explicit XMLParser(IPMUnknown* boss) : CPMUnknown<IXMLDOMParser>(boss) {}

    // The document parsed here has no address, so relative references in it have no base. The
    // result carries one reference for the caller. A null stream gives null and leaves error
    // untouched; error itself may be null when the caller wants no message.
    IIDXMLDOMDocument* Parse(IPMStream* stream, PMString* error) override
    {
        if (!stream) return nullptr;
        std::string message;
        xmlDocPtr document = ParseBytes(StreamUtil::ReadAll(stream), nullptr, message);
        if (!document) {
            if (error) *error = Text(message);
            return nullptr;
        }
        return new DOMDocument(document, nullptr);
    }
};

// libxslt reports through process-wide functions; a run on the main thread collects its
// messages here for the length of the run and puts the earlier functions back after.
std::string* gMessages = nullptr;
// Filled by RunScope for the length of a run; LocalOnlyLoader hands the addresses it accepts on to
// it.
xsltDocLoaderFunc gEarlierLoader = nullptr;

// Has the signature both libraries expect of an error function. One message can arrive in several
// calls, so the pieces are appended in order with nothing put between them. Each piece is cut at
// 1023 characters, the buffer less its closing zero.
void CollectMessage(void*, const char* format, ...)
{
    if (!gMessages) return;
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    gMessages->append(buffer);
}

// Imports, includes and document() read local files only, without the network.
xmlDocPtr LocalOnlyLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* context, xsltLoadType type)
{
    if (!uri) return nullptr;
    if (xmlURIPtr parsed = xmlParseURI(reinterpret_cast<const char*>(uri))) {
        const bool local = !parsed->scheme || std::string(parsed->scheme) == "file";
        const bool remoteHost = parsed->server && *parsed->server && std::string(parsed->server) != "localhost";
        // Scheme and server belong to the parsed address, so both answers are worked out before it
        // is freed.
        xmlFreeURI(parsed);
        if (!local || remoteHost) return nullptr;
    }
    // The options libxslt asks for are changed on the way: the network ban is added, and the flags
    // for loading a DTD and for substituting entities are taken out.
    return gEarlierLoader(uri, dict, (options | XML_PARSE_NONET) & ~(XML_PARSE_DTDLOAD | XML_PARSE_NOENT), context,
                          type);
}

// Installs the loader and the message functions for one transformation and takes them away on
// every way out of it. Scopes must not nest: an inner one would save LocalOnlyLoader as the
// earlier loader, which would then call itself without end, and closing it would stop the outer
// one's messages.
class RunScope {
public:
    explicit RunScope(std::string& messages)
    {
        gMessages = &messages;
        // Must be read before the next line replaces it, or the loader in use until now would be
        // lost.
        gEarlierLoader = XMLLibrary::DocumentLoader();
        xsltSetLoaderFunc(&LocalOnlyLoader);
        xsltSetGenericErrorFunc(nullptr, &CollectMessage);
        xmlSetGenericErrorFunc(nullptr, &CollectMessage);
    }
    ~RunScope()
    {
        xsltSetLoaderFunc(gEarlierLoader);
        // Passing null makes each library go back to its default error function; the loader, by
        // contrast, is put back from the saved pointer.
        xsltSetGenericErrorFunc(nullptr, nullptr);
        xmlSetGenericErrorFunc(nullptr, nullptr);
        // The string belongs to the caller of the run, so no pointer to it is kept past the scope.
        gMessages = nullptr;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

// What a stylesheet may not do while it runs: write files, create directories, or read or write
// over the network. Reading files is not in the list, because imports and document() need it;
// LocalOnlyLoader decides which addresses those may use.
struct SecurityPrefs {
    // Made by the member initialiser, which runs before the constructor's body, so the loop there
    // already has preferences to fill.
    xsltSecurityPrefsPtr fPrefs = xsltNewSecurityPrefs();
    SecurityPrefs()
    {
        for (const xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                                XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(fPrefs, option, xsltSecurityForbid);
    }
    ~SecurityPrefs() { xsltFreeSecurityPrefs(fPrefs); }
    SecurityPrefs(const SecurityPrefs&) = delete;
    SecurityPrefs& operator=(const SecurityPrefs&) = delete;
};

std::string FileURL(const IDFile& file)
{
    if (!file.HasPath()) return std::string();
    xmlChar* escaped = xmlURIEscapeStr(reinterpret_cast<const xmlChar*>(file.GetPath().string().c_str()),
                                       reinterpret_cast<const xmlChar*>("/"));
    std::string url = "file://";
    if (escaped) url += reinterpret_cast<const char*>(escaped);
    XMLLibrary::Free(escaped);
    return url;
}

class XSLTransformer : public CPMUnknown<IXSLTransformer> {
public:
    explicit XSLTransformer(IPMUnknown* boss) : CPMUnknown<IXSLTransformer>(boss) {}

    // Runs the stylesheet over the document, which stays the caller's. Messages reach error only
    // when there is no result: what a stylesheet reports during a successful run is dropped.
    IIDXMLDOMDocument* Transform(IIDXMLDOMDocument* document, IPMStream* stylesheet, const Parameters& parameters,
                                 PMString* error) override
    {
        std::string message;
        IIDXMLDOMDocument* result = Run(NativeDocument(document), stylesheet, parameters, message);
        if (!result && error) *error = Text(message);
        return result;
    }

private:
    // Owns the stylesheet and the output until both pass to the DOMDocument at the end, so each
    // early return has to free what exists by then. The source document is only read and is not
    // freed here.
    IIDXMLDOMDocument* Run(xmlDocPtr source, IPMStream* stylesheet, const Parameters& parameters, std::string& message)
    {
        if (!source || !stylesheet) {
            message = "no document or no stylesheet";
            return nullptr;
        }
        // The file is kept on the transformer's own boss and has to be set before the call. It
        // gives relative imports their base: "b.xsl" imported from /a/c.xsl is looked for as
        // /a/b.xsl.
        InterfacePtr<IFileData> file(this, IID_IFILEDATA);
        const std::string url = file ? FileURL(file->Get()) : std::string();
        // Opened before the stylesheet is parsed, because xsltParseStylesheetDoc already loads its
        // imports and includes and reports errors in them.
        RunScope scope(message);
        xmlDocPtr sheetDocument =
            ParseBytes(StreamUtil::ReadAll(stylesheet), url.empty() ? nullptr : url.c_str(), message);
        if (!sheetDocument) return nullptr;
        // On success the stylesheet owns sheetDocument, and freeing the stylesheet frees both. A
        // stylesheet returned with errors counted is treated as a failure too.
        xsltStylesheetPtr sheet = xsltParseStylesheetDoc(sheetDocument);
        if (!sheet || sheet->errors > 0) {
            // A stylesheet that failed to parse did not take the document.
            if (sheet)
                xsltFreeStylesheet(sheet);
            else
                xmlFreeDoc(sheetDocument);
            // What libxslt reported itself says more, so the general sentence is used only when
            // nothing was collected.
            if (message.empty()) message = "the stylesheet is not XSLT";
            return nullptr;
        }
        xsltTransformContextPtr context = xsltNewTransformContext(sheet, source);
        if (!context) {
            xsltFreeStylesheet(sheet);
            message = "out of memory";
            return nullptr;
        }
        // Made once, at the first transformation to get this far, and shared by later ones. The
        // context only points to the preferences and does not free them.
        static const SecurityPrefs prefs;
        xsltSetCtxtSecurityPrefs(prefs.fPrefs, context);
        std::vector<std::string> texts;
        for (const auto& [name, value] : parameters) {
            texts.push_back(name.GetUTF8String());
            texts.push_back(value.GetUTF8String());
        }
        // Pointers are taken in a second pass, once texts has stopped growing: a vector that grows
        // moves its strings, and a short string keeps its characters inside itself, so earlier
        // pointers would dangle. A parameter "lang" with value "de" yields "lang", "de" and the
        // closing null.
        std::vector<const char*> pointers;
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        pointers.push_back(nullptr);
        xmlDocPtr output = nullptr;
        // Quoting registers each value in the context as plain text instead of an XPath
        // expression, so "a/b" arrives as those three characters and not as a path. The parameters
        // are in the context by then, hence the null in their place in the next call.
        if (xsltQuoteUserParams(context, pointers.data()) == 0)
            output = xsltApplyStylesheetUser(sheet, source, nullptr, nullptr, nullptr, context);
        // A run can leave an output document and still have failed, for instance when xsl:message
        // stops it with terminate="yes". The state is read here because the next line frees the
        // context.
        const bool failed = !output || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED;
        xsltFreeTransformContext(context);
        if (failed) {
            xmlFreeDoc(output);
            xsltFreeStylesheet(sheet);
            if (message.empty()) message = "the stylesheet failed";
            return nullptr;
        }
        return new DOMDocument(output, sheet);
    }
};

// A thin view of one libxml2 node for the handler's callbacks. Walk makes it on the stack and it
// does not own the node, so a handler must not keep the pointer after the call.
class Node : public IIDXMLDOMNode {
public:
    explicit Node(xmlNodePtr node) : fNode(node) {}
    NodeType GetNodeType() const override
    {
        switch (fNode->type) {
            case XML_ELEMENT_NODE:
                return kElement;
            case XML_CDATA_SECTION_NODE:
                return kCDATA;
            case XML_PI_NODE:
                return kProcessingInstruction;
            case XML_COMMENT_NODE:
                return kComment;
            // Entity references also land here, which fits Walk: it reports them as characters.
            default:
                return kText;
        }
    }
    WideString GetLocalName() const override
    {
        // libxml2 gives text and comment nodes fixed internal names; only elements and processing
        // instructions have one that comes from the document.
        if (fNode->type != XML_ELEMENT_NODE && fNode->type != XML_PI_NODE) return WideString();
        return Wide(fNode->name);
    }
    WideString GetParentLocalName() const override
    {
        xmlNodePtr parent = fNode->parent;
        // The parent of a root element is the document node, so the root has an empty parent name.
        if (!parent || parent->type != XML_ELEMENT_NODE) return WideString();
        return Wide(parent->name);
    }

private:
    xmlNodePtr fNode;
};

// Copies an element's attributes into two lists that share one index, so every name added needs
// exactly one value.
class AttributeList : public ISAXAttributeList {
public:
    explicit AttributeList(xmlNodePtr element)
    {
        // libxml2 keeps namespace declarations apart from the attributes, so they are added here,
        // ahead of them. A default declaration is named "xmlns", one for prefix p "xmlns:p".
        for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
            std::string name = "xmlns";
            if (ns->prefix) name += std::string(":") + reinterpret_cast<const char*>(ns->prefix);
            fNames.emplace_back(name.c_str());
            fValues.push_back(Wide(ns->href));
        }
        for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
            std::string name;
            if (attribute->ns && attribute->ns->prefix)
                name = std::string(reinterpret_cast<const char*>(attribute->ns->prefix)) + ":";
            name += reinterpret_cast<const char*>(attribute->name);
            fNames.emplace_back(name.c_str());
            // Most values are one text node: read in place, without a copy.
            const xmlNodePtr only = attribute->children;
            if (only && !only->next && only->type == XML_TEXT_NODE) {
                fValues.push_back(Wide(only->content));
                continue;
            }
            // A value with an entity reference inside is spread over several nodes, which this
            // call joins into one new string that has to be freed. An attribute without any child
            // comes this way too and ends up empty.
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            fValues.push_back(Wide(value));
            XMLLibrary::Free(value);
        }
    }
    int32 GetLength() const override { return static_cast<int32>(fNames.size()); }
    WideString GetName(int32 index) const override { return InRange(index) ? fNames[index] : WideString(); }
    WideString GetValue(int32 index) const override { return InRange(index) ? fValues[index] : WideString(); }

private:
    bool InRange(int32 index) const { return index >= 0 && static_cast<size_t>(index) < fNames.size(); }
    std::vector<WideString> fNames;
    std::vector<WideString> fValues;
};

// Declared ahead because Walk and WalkChildren call each other.
void Walk(xmlNodePtr node, ISAXDOMSerializerHandler* handler);

void WalkChildren(xmlNodePtr parent, ISAXDOMSerializerHandler* handler)
{
    for (xmlNodePtr child = parent->children; child; child = child->next) Walk(child, handler);
}

void Walk(xmlNodePtr node, ISAXDOMSerializerHandler* handler)
{
    Node view(node);
    switch (node->type) {
        case XML_ELEMENT_NODE: {
            // Asked before anything else is sent: a non-zero answer leaves out the element
            // together with all it contains, and neither a start nor an end event follows.
            if (handler->SkipElement(&view) != 0) return;
            const WideString uri = node->ns ? Wide(node->ns->href) : WideString();
            const WideString local = Wide(node->name);
            std::string qualified;
            if (node->ns && node->ns->prefix)
                qualified = std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":";
            qualified += reinterpret_cast<const char*>(node->name);
            AttributeList attributes(node);
            handler->StartElement(uri, local, WideString(qualified.c_str()), &attributes, &view);
            WalkChildren(node, handler);
            // Gets the same names as the start event, and comes after all events of the children,
            // so that starts and ends pair up.
            handler->EndElement(uri, local, WideString(qualified.c_str()), &view);
            return;
        }
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            handler->Characters(Wide(node->content), &view);
            return;
        // The parse options do not ask for entities to be substituted, so a reference can stay in
        // the tree as its own node. Its replacement text goes out as characters.
        case XML_ENTITY_REF_NODE: {
            xmlChar* text = xmlNodeGetContent(node);
            handler->Characters(Wide(text), &view);
            XMLLibrary::Free(text);
            return;
        }
        case XML_COMMENT_NODE:
            handler->Comment(Wide(node->content), &view);
            return;
        case XML_PI_NODE:
            handler->ProcessingInstruction(Wide(node->name), Wide(node->content), &view);
            return;
        default:
            // Document type declarations and the like carry no content of the page.
            return;
    }
}

class XMLSerializer : public CPMUnknown<ISAXDOMSerializer> {
public:
    explicit XMLSerializer(IPMUnknown* boss) : CPMUnknown<ISAXDOMSerializer>(boss) {}

    // Without a document or handler it fails before any event is sent. Otherwise the top-level
    // nodes are walked in order, so comments and processing instructions beside the root element
    // are reported as well.
    ErrorCode Serialize(IIDXMLDOMDocument* document, ISAXDOMSerializerHandler* handler) override
    {
        xmlDocPtr native = NativeDocument(document);
        if (!native || !handler) return kFailure;
        handler->StartDocument();
        for (xmlNodePtr child = native->children; child; child = child->next) Walk(child, handler);
        handler->EndDocument();
        return kSuccess;
    }
};

// The provider classes sit on the same boss as the implementation they announce and answer with
// the service's id.
class XMLParserServiceProvider : public CServiceProvider {
public:
    explicit XMLParserServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kXMLParserService; }
};

// A new transformer for every request: each holds the file of the stylesheet it is told.
class XSLTransformerServiceProvider : public CServiceProvider {
public:
    explicit XSLTransformerServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kXSLTransformerService; }
    InstantiationPolicy GetInstantiationPolicy() const override { return kNewInstancePerRequest; }
};

class XMLSerializerServiceProvider : public CServiceProvider {
public:
    explicit XMLSerializerServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kXMLSerializerService; }
};

// Describes one boss for each service, pairing its provider with its implementation. The
// transformer's boss also carries file data, which Run asks for to learn where the stylesheet
// lies.
const PlugInResources& XMLServicesResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host XML services";
        r.fClasses = {
            {kXMLParserServiceBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kXMLParserServiceProviderImpl}, {IID_IXMLDOMPARSER, kXMLParserImpl}}},
            {kXSLTransformerServiceBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kXSLTransformerServiceProviderImpl},
              {IID_IXSLTRANSFORMER, kXSLTransformerImpl},
              {IID_IFILEDATA, kFileDataImpl}}},
            {kXMLSerializerServiceBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kXMLSerializerServiceProviderImpl},
              {IID_ISAXDOMSERIALIZER, kXMLSerializerImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// These lines tie each class to the implementation id under which the table above names it, so the
// two have to be changed together.
REGISTER_HOST_IMPLEMENTATION(XMLParser, kXMLParserImpl)
REGISTER_HOST_IMPLEMENTATION(XSLTransformer, kXSLTransformerImpl)
REGISTER_HOST_IMPLEMENTATION(XMLSerializer, kXMLSerializerImpl)
REGISTER_HOST_IMPLEMENTATION(XMLParserServiceProvider, kXMLParserServiceProviderImpl)
REGISTER_HOST_IMPLEMENTATION(XSLTransformerServiceProvider, kXSLTransformerServiceProviderImpl)
REGISTER_HOST_IMPLEMENTATION(XMLSerializerServiceProvider, kXMLSerializerServiceProviderImpl)

[[maybe_unused]] static const bool gXMLServicesResourcesAdded = AddHostResources(&XMLServicesResources);
