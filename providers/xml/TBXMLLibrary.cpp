// libxml2's and libxslt's calls, taken from the libraries at the module's first XPath or XSL
// work: a run that asks for neither (a file's load among them) neither maps nor relocates
// them, nor what libxml2 brings (the compression libraries), though the module itself is
// loaded with the other plug-ins at start.
//
// Defined here, inside the module. Where a library cannot be loaded each call fails as the
// libraries' own do (no parser, no document, no context, no stylesheet, -1), so every caller's
// own failure path is taken, and the first failure says on standard error which library and why.
// The libraries' clean-up at the module's unloading does nothing when they were never loaded.

#include "TBXMLLibrary.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <atomic>
#include <cstdio>

#include "TBLoadedLibrary.h"

namespace {

// The libraries' ABI names, the same for every 2.x and 1.1.x release.
constexpr const char* kXMLModuleXMLLibrary = "libxml2.so.2";
constexpr const char* kXMLModuleXSLTLibrary = "libxslt.so.1";

// Holds one pointer per library symbol the module uses. Each pointer takes its type from the
// library header through decltype, so the compiler checks the signature of a forwarded call; the
// quoted symbol names in the constructor are not checked that way. After construction the object
// is only read, through const references, so callers need no lock.
struct TBXMLLibraries {
    decltype(&xmlCleanupParser) fCleanupParser = nullptr;
    decltype(&xmlCtxtGetLastError) fCtxtGetLastError = nullptr;
    decltype(&xmlCtxtReadMemory) fCtxtReadMemory = nullptr;
    decltype(&xmlFreeDoc) fFreeDoc = nullptr;
    decltype(&xmlFreeParserCtxt) fFreeParserCtxt = nullptr;
    decltype(&xmlGcMemGet) fGcMemGet = nullptr;
    decltype(&xmlGcMemSetup) fGcMemSetup = nullptr;
    decltype(&xmlNewParserCtxt) fNewParserCtxt = nullptr;
    decltype(&xmlStopParser) fStopParser = nullptr;
    decltype(&xmlXPathCastNodeToString) fXPathCastNodeToString = nullptr;
    decltype(&xmlXPathCastToString) fXPathCastToString = nullptr;
    decltype(&xmlXPathEvalExpression) fXPathEvalExpression = nullptr;
    decltype(&xmlXPathFreeContext) fXPathFreeContext = nullptr;
    decltype(&xmlXPathFreeObject) fXPathFreeObject = nullptr;
    decltype(&xmlXPathNewContext) fXPathNewContext = nullptr;
    // xmlFree is a variable in libxml2 that holds a function, so this is the variable's address,
    // one level deeper than the members above. Reading through it at each call finds whichever
    // function is installed at that moment.
    xmlFreeFunc* fFree = nullptr;

    decltype(&xsltApplyStylesheetUser) fApplyStylesheetUser = nullptr;
    decltype(&xsltCleanupGlobals) fCleanupGlobals = nullptr;
    decltype(&xsltFreeSecurityPrefs) fFreeSecurityPrefs = nullptr;
    decltype(&xsltFreeStylesheet) fFreeStylesheet = nullptr;
    decltype(&xsltFreeTransformContext) fFreeTransformContext = nullptr;
    decltype(&xsltNewSecurityPrefs) fNewSecurityPrefs = nullptr;
    decltype(&xsltNewTransformContext) fNewTransformContext = nullptr;
    decltype(&xsltParseStylesheetDoc) fParseStylesheetDoc = nullptr;
    decltype(&xsltSaveResultToString) fSaveResultToString = nullptr;
    decltype(&xsltSecurityForbid) fSecurityForbid = nullptr;
    decltype(&xsltSetCtxtSecurityPrefs) fSetCtxtSecurityPrefs = nullptr;
    decltype(&xsltSetDefaultSecurityPrefs) fSetDefaultSecurityPrefs = nullptr;
    decltype(&xsltSetSecurityPrefs) fSetSecurityPrefs = nullptr;
    decltype(&xsltSetTransformErrorFunc) fSetTransformErrorFunc = nullptr;
    // Both are addresses of libxslt's global variables, not copies of their values, so a handler
    // installed later is still the one that gets called.
    xmlGenericErrorFunc* fGenericError = nullptr;
    void** fGenericErrorContext = nullptr;

    // True only when both libraries loaded. Every forwarding function tests it before using a
    // pointer.
    bool fLoaded = false;
    // Stays empty when both libraries loaded, so an empty text also serves as the sign that
    // nothing is missing.
    std::string fMissing;

    // Runs once, for the function-local static below, and so prints its message at most once. The
    // pointers stay in use after the two local TBLoadedLibrary objects are gone, so they rely on
    // the libraries remaining mapped.
    TBXMLLibraries()
    {
        TBLoadedLibrary xml(kXMLModuleXMLLibrary);
        xml.Take(fCleanupParser, "xmlCleanupParser");
        xml.Take(fCtxtGetLastError, "xmlCtxtGetLastError");
        xml.Take(fCtxtReadMemory, "xmlCtxtReadMemory");
        xml.Take(fFreeDoc, "xmlFreeDoc");
        xml.Take(fFreeParserCtxt, "xmlFreeParserCtxt");
        xml.Take(fGcMemGet, "xmlGcMemGet");
        xml.Take(fGcMemSetup, "xmlGcMemSetup");
        xml.Take(fNewParserCtxt, "xmlNewParserCtxt");
        xml.Take(fStopParser, "xmlStopParser");
        xml.Take(fXPathCastNodeToString, "xmlXPathCastNodeToString");
        xml.Take(fXPathCastToString, "xmlXPathCastToString");
        xml.Take(fXPathEvalExpression, "xmlXPathEvalExpression");
        xml.Take(fXPathFreeContext, "xmlXPathFreeContext");
        xml.Take(fXPathFreeObject, "xmlXPathFreeObject");
        xml.Take(fXPathNewContext, "xmlXPathNewContext");
        xml.Take(fFree, "xmlFree");
        TBLoadedLibrary xslt(kXMLModuleXSLTLibrary);
        xslt.Take(fApplyStylesheetUser, "xsltApplyStylesheetUser");
        xslt.Take(fCleanupGlobals, "xsltCleanupGlobals");
        xslt.Take(fFreeSecurityPrefs, "xsltFreeSecurityPrefs");
        xslt.Take(fFreeStylesheet, "xsltFreeStylesheet");
        xslt.Take(fFreeTransformContext, "xsltFreeTransformContext");
        xslt.Take(fNewSecurityPrefs, "xsltNewSecurityPrefs");
        xslt.Take(fNewTransformContext, "xsltNewTransformContext");
        xslt.Take(fParseStylesheetDoc, "xsltParseStylesheetDoc");
        xslt.Take(fSaveResultToString, "xsltSaveResultToString");
        xslt.Take(fSecurityForbid, "xsltSecurityForbid");
        xslt.Take(fSetCtxtSecurityPrefs, "xsltSetCtxtSecurityPrefs");
        xslt.Take(fSetDefaultSecurityPrefs, "xsltSetDefaultSecurityPrefs");
        xslt.Take(fSetSecurityPrefs, "xsltSetSecurityPrefs");
        xslt.Take(fSetTransformErrorFunc, "xsltSetTransformErrorFunc");
        xslt.Take(fGenericError, "xsltGenericError");
        xslt.Take(fGenericErrorContext, "xsltGenericErrorContext");
        // The two stand or fall together: with libxslt missing, plain XPath calls are turned off
        // too, although libxml2 itself was found.
        fLoaded = xml.Loaded() && xslt.Loaded();
        if (!fLoaded) {
            // When both fail, the reason given is libxml2's. When only libxslt fails, the text is
            // libxslt's reason followed by the fixed ending.
            fMissing = (xml.Loaded() ? xslt.Why() : xml.Why()) + ": XPath and XSL are not available";
            std::fprintf(stderr, "%s\n", fMissing.c_str());
        }
    }
};

// Set once the libraries were asked for, so that the clean-up at the end loads nothing.
std::atomic<const TBXMLLibraries*> gXMLModuleLibraries{nullptr};

// First use constructs the table, and the language makes threads that race here wait for that one
// construction. The pointer is published only afterwards, with release order, so a clean-up that
// reads it with acquire order sees a complete table. Later calls store the same address again.
const TBXMLLibraries& XMLModuleLibraries()
{
    static const TBXMLLibraries libraries;
    gXMLModuleLibraries.store(&libraries, std::memory_order_release);
    return libraries;
}

}  // namespace

// Asking for the message is itself a first use and loads the libraries if nothing has yet.
// ParseXMLModuleBytes uses it to tell a missing library from a lack of memory, since both give it
// a null parser.
const std::string& TBXMLLibrary::Missing()
{
    return XMLModuleLibraries().fMissing;
}

// For strings that libxml2 or libxslt allocated and handed to the caller. It calls the function
// installed now: during a counted stylesheet run that is CountedFree, and after it the C library's
// free again. Null is ignored.
void TBXMLLibrary::Free(void* memory)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded && memory) (*xml.fFree)(memory);
}

void TBXMLLibrary::GenericError(const char* text)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    // The text goes in as an argument to a fixed format, so a percent sign in a message, as in
    // "100% done", is printed and not read as a conversion.
    if (xml.fLoaded) (*xml.fGenericError)(*xml.fGenericErrorContext, "%s", text);
}

#pragma GCC visibility push(hidden)
extern "C" {

// Reads the published pointer instead of calling XMLModuleLibraries, which would load both
// libraries at exit just to clean them up. A null pointer means no call was ever made.
void xmlCleanupParser(void)
{
    const TBXMLLibraries* xml = gXMLModuleLibraries.load(std::memory_order_acquire);
    if (xml && xml->fLoaded) xml->fCleanupParser();
}

void xsltCleanupGlobals(void)
{
    const TBXMLLibraries* xml = gXMLModuleLibraries.load(std::memory_order_acquire);
    if (xml && xml->fLoaded) xml->fCleanupGlobals();
}

// The error belongs to the parser context, so its message has to be copied before that context is
// freed.
xmlErrorPtr xmlCtxtGetLastError(void* ctx)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fCtxtGetLastError(ctx) : nullptr;
}

xmlDocPtr xmlCtxtReadMemory(xmlParserCtxtPtr ctxt, const char* buffer, int size, const char* URL,
                            const char* encoding, int options)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fCtxtReadMemory(ctxt, buffer, size, URL, encoding, options) : nullptr;
}

// Also serves as the deleter of the shared document in ParseDocument, so it may run long after
// ReleaseDocument, when the last node wrapper goes.
void xmlFreeDoc(xmlDocPtr cur)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fFreeDoc(cur);
}

void xmlFreeParserCtxt(xmlParserCtxtPtr ctxt)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fFreeParserCtxt(ctxt);
}

// On -1 the output arguments are left as they were. CountedAllocations starts them at null, so its
// comparison with the C library's functions fails and it swaps nothing.
int xmlGcMemGet(xmlFreeFunc* freeFunc, xmlMallocFunc* mallocFunc, xmlMallocFunc* mallocAtomicFunc,
                xmlReallocFunc* reallocFunc, xmlStrdupFunc* strdupFunc)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fGcMemGet(freeFunc, mallocFunc, mallocAtomicFunc, reallocFunc, strdupFunc) : -1;
}

// Replaces the allocation functions for the whole process, not for one thread or one context.
int xmlGcMemSetup(xmlFreeFunc freeFunc, xmlMallocFunc mallocFunc, xmlMallocFunc mallocAtomicFunc,
                  xmlReallocFunc reallocFunc, xmlStrdupFunc strdupFunc)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fGcMemSetup(freeFunc, mallocFunc, mallocAtomicFunc, reallocFunc, strdupFunc) : -1;
}

xmlParserCtxtPtr xmlNewParserCtxt(void)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fNewParserCtxt() : nullptr;
}

// Called from inside a parse, by RefuseDocumentType. It ends the parsing but frees nothing; the
// parser still belongs to whoever created it.
void xmlStopParser(xmlParserCtxtPtr ctxt)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fStopParser(ctxt);
}

// The string is newly allocated and has to go back through TBXMLLibrary::Free. Callers turn a null
// into an empty text.
xmlChar* xmlXPathCastNodeToString(xmlNodePtr node)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fXPathCastNodeToString(node) : nullptr;
}

xmlChar* xmlXPathCastToString(xmlXPathObjectPtr val)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fXPathCastToString(val) : nullptr;
}

// A result that is not null belongs to the caller, who releases it with xmlXPathFreeObject.
xmlXPathObjectPtr xmlXPathEvalExpression(const xmlChar* str, xmlXPathContextPtr ctxt)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fXPathEvalExpression(str, ctxt) : nullptr;
}

// The step counter goes with the context, so EvaluateAt reads it before calling this.
void xmlXPathFreeContext(xmlXPathContextPtr ctxt)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fXPathFreeContext(ctxt);
}

// Releases the result and its node list, but not the document nodes the list points to; those live
// as long as their document.
void xmlXPathFreeObject(xmlXPathObjectPtr obj)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fXPathFreeObject(obj);
}

xmlXPathContextPtr xmlXPathNewContext(xmlDocPtr doc)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fXPathNewContext(doc) : nullptr;
}

// The last argument is the context prepared by the caller, which is how the limits, the security
// preferences and the message handler reach the run. The returned document is new and is the
// caller's to free.
xmlDocPtr xsltApplyStylesheetUser(xsltStylesheetPtr style, xmlDocPtr doc, const char** params, const char* output,
                                  FILE* profile, xsltTransformContextPtr userCtxt)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fApplyStylesheetUser(style, doc, params, output, profile, userCtxt) : nullptr;
}

void xsltFreeSecurityPrefs(xsltSecurityPrefsPtr sec)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fFreeSecurityPrefs(sec);
}

// Frees the document the stylesheet was parsed from as well, so that document must not be freed
// separately.
void xsltFreeStylesheet(xsltStylesheetPtr style)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fFreeStylesheet(style);
}

void xsltFreeTransformContext(xsltTransformContextPtr ctxt)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fFreeTransformContext(ctxt);
}

xsltSecurityPrefsPtr xsltNewSecurityPrefs(void)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fNewSecurityPrefs() : nullptr;
}

xsltTransformContextPtr xsltNewTransformContext(xsltStylesheetPtr style, xmlDocPtr doc)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fNewTransformContext(style, doc) : nullptr;
}

// On success the stylesheet takes over the document. On null the document remains the caller's,
// and ApplyStylesheet frees it.
xsltStylesheetPtr xsltParseStylesheetDoc(xmlDocPtr doc)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fParseStylesheetDoc(doc) : nullptr;
}

// With the libraries absent the two output arguments are not written, so the caller has to start
// them at null and zero.
int xsltSaveResultToString(xmlChar** doc_txt_ptr, int* doc_txt_len, xmlDocPtr result, xsltStylesheetPtr style)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fSaveResultToString(doc_txt_ptr, doc_txt_len, result, style) : -1;
}

// XMLModuleSecurity passes this function to libxslt as the check for each option, so libxslt calls
// back into it. Zero is the answer that denies the operation.
int xsltSecurityForbid(xsltSecurityPrefsPtr sec, xsltTransformContextPtr ctxt, const char* value)
{
    // Forbidden either way.
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fSecurityForbid(sec, ctxt, value) : 0;
}

// Zero means the preferences were attached. ApplyStylesheet starts the transformation only on that
// answer.
int xsltSetCtxtSecurityPrefs(xsltSecurityPrefsPtr sec, xsltTransformContextPtr ctxt)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fSetCtxtSecurityPrefs(sec, ctxt) : -1;
}

// Sets a process-wide default, and null clears it.
void xsltSetDefaultSecurityPrefs(xsltSecurityPrefsPtr sec)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fSetDefaultSecurityPrefs(sec);
}

int xsltSetSecurityPrefs(xsltSecurityPrefsPtr sec, xsltSecurityOption option, xsltSecurityCheck func)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    return xml.fLoaded ? xml.fSetSecurityPrefs(sec, option, func) : -1;
}

// Changes the handler of one transformation context and leaves libxslt's global handler, the one
// GenericError calls, alone.
void xsltSetTransformErrorFunc(xsltTransformContextPtr ctxt, void* ctx, xmlGenericErrorFunc handler)
{
    const TBXMLLibraries& xml = XMLModuleLibraries();
    if (xml.fLoaded) xml.fSetTransformErrorFunc(ctxt, ctx, handler);
}

}  // extern "C"
#pragma GCC visibility pop
