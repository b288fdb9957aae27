#include "TBXMLModule.h"

#include "ITBXPathUtils.h"
#include "TBXMLModuleID.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Resources.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace {

InterfaceFactory*& XMLModuleFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr int32 kMostXMLBytes = 64 * 1024 * 1024;

PMString XMLModuleText(std::string_view utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

struct XMLParseState {
    bool fDocumentTypeSeen = false;
};

// A document type declaration is where entities and outside files come in: the parse stops.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    static_cast<XMLParseState*>(parser->_private)->fDocumentTypeSeen = true;
    xmlStopParser(parser);
}

// Parses `length` bytes with nothing fetched; nil with `error` set.
xmlDocPtr ParseXMLModuleBytes(const char* utf8, int32 length, const char* name, PMString& error)
{
    if (length < 0 || length > kMostXMLBytes) {
        error = XMLModuleText("the XML is larger than the module reads");
        return nullptr;
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) {
        error = XMLModuleText("out of memory");
        return nullptr;
    }
    XMLParseState state;
    parser->_private = &state;
    parser->sax->internalSubset = &RefuseDocumentType;
    xmlDocPtr document = xmlCtxtReadMemory(parser, utf8 ? utf8 : "", length, name, "UTF-8",
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document && (state.fDocumentTypeSeen || !parser->wellFormed)) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    if (!document) {
        if (state.fDocumentTypeSeen) {
            error = XMLModuleText("document type declarations are not accepted");
        } else {
            const xmlError* last = xmlCtxtGetLastError(parser);
            std::string message = last && last->message ? last->message : "the text is not XML";
            while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
            if (last) message += " (line " + std::to_string(last->line) + ")";
            error = XMLModuleText(message);
        }
    }
    xmlFreeParserCtxt(parser);
    return document;
}

// The libraries are this module's alone: their global state goes when the module is
// unloaded, so that nothing they allocated is left behind unreachable.
struct XMLLibrariesRelease {
    ~XMLLibrariesRelease()
    {
        xsltCleanupGlobals();
        xmlCleanupParser();
    }
} gXMLLibrariesRelease;

struct SecurityPrefsRelease {
    void operator()(xsltSecurityPrefs* prefs) const
    {
        xsltSetDefaultSecurityPrefs(nullptr);
        xsltFreeSecurityPrefs(prefs);
    }
};

// Stylesheets read and write no file, and reach no network.
xsltSecurityPrefsPtr XMLModuleSecurity()
{
    static const std::unique_ptr<xsltSecurityPrefs, SecurityPrefsRelease> prefs([] {
        xsltSecurityPrefsPtr made = xsltNewSecurityPrefs();
        for (const xsltSecurityOption option :
             {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
              XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(made, option, xsltSecurityForbid);
        // xsl:import and xsl:include are checked against the default preferences.
        xsltSetDefaultSecurityPrefs(made);
        return made;
    }());
    return prefs.get();
}

class TBXMLModule : public CPMUnknown<ITBXPathUtils> {
public:
    explicit TBXMLModule(IPMUnknown* boss) : CPMUnknown<ITBXPathUtils>(boss) {}

    void* ParseDocument(const char* utf8, int32 length, PMString& error) override
    {
        return ParseXMLModuleBytes(utf8, length, "content.xml", error);
    }

    bool16 Evaluate(void* document, const PMString& expression, K2Vector<PMString>& results, PMString& error) override
    {
        results.clear();
        auto* doc = static_cast<xmlDocPtr>(document);
        if (!doc) {
            error = XMLModuleText("no document");
            return kFalse;
        }
        xmlXPathContextPtr context = xmlXPathNewContext(doc);
        if (!context) {
            error = XMLModuleText("out of memory");
            return kFalse;
        }
        const std::string path = expression.GetUTF8String();
        xmlXPathObjectPtr value = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
        if (!value) {
            error = XMLModuleText("the XPath expression '" + path + "' cannot be evaluated");
            xmlXPathFreeContext(context);
            return kFalse;
        }
        const auto append = [&results](xmlChar* text) {
            results.push_back(XMLModuleText(text ? reinterpret_cast<const char*>(text) : ""));
            xmlFree(text);
        };
        if (value->type == XPATH_NODESET) {
            const int count = value->nodesetval ? value->nodesetval->nodeNr : 0;
            for (int i = 0; i < count; ++i) append(xmlXPathCastNodeToString(value->nodesetval->nodeTab[i]));
        } else {
            append(xmlXPathCastToString(value));
        }
        xmlXPathFreeObject(value);
        xmlXPathFreeContext(context);
        return kTrue;
    }

    void ReleaseDocument(void* document) override { xmlFreeDoc(static_cast<xmlDocPtr>(document)); }

    bool16 ApplyStylesheet(void* document, const char* utf8, int32 length, PMString& output, PMString& error) override
    {
        auto* doc = static_cast<xmlDocPtr>(document);
        if (!doc) {
            error = XMLModuleText("no document");
            return kFalse;
        }
        xsltSecurityPrefsPtr security = XMLModuleSecurity();
        xmlDocPtr styleDocument = ParseXMLModuleBytes(utf8, length, "style.xsl", error);
        if (!styleDocument) return kFalse;
        xsltStylesheetPtr style = xsltParseStylesheetDoc(styleDocument);
        if (!style) {
            xmlFreeDoc(styleDocument);
            error = XMLModuleText("the stylesheet is not XSLT");
            return kFalse;
        }
        xsltTransformContextPtr context = xsltNewTransformContext(style, doc);
        xmlDocPtr result = nullptr;
        if (context && xsltSetCtxtSecurityPrefs(security, context) == 0)
            result = xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, context);
        const bool failed = !result || (context && context->state != XSLT_STATE_OK);
        xmlChar* bytes = nullptr;
        int size = 0;
        if (result && !failed) xsltSaveResultToString(&bytes, &size, result, style);
        if (bytes)
            output = XMLModuleText(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
        else
            output.clear();
        xmlFree(bytes);
        if (result) xmlFreeDoc(result);
        if (context) xsltFreeTransformContext(context);
        xsltFreeStylesheet(style);
        if (failed) error = XMLModuleText("the stylesheet could not be applied");
        return failed ? kFalse : kTrue;
    }
};

const PlugInResources& XMLModuleResources()
{
    static const PlugInResources resources{kTBXMLModulePluginID,
                                           "Tabrova Zodi XML Module",
                                           {},
                                           {{kUtilsBoss, {{IID_ITBXPATHUTILS, kTBXMLModuleImpl}}}},
                                           {},
                                           {}};
    return resources;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(XMLModuleFactoryList, TBXMLModule, kTBXMLModuleImpl, nullptr)

PlugIn* TBXMLModulePlugIn()
{
    static PlugIn plugIn(&XMLModuleResources, &XMLModuleFactoryList);
    return &plugIn;
}
