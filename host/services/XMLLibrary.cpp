// libxml2's and libxslt's calls, taken from the libraries when the XML services first parse,
// transform or escape: a run that does none of these (a file's load among them) neither maps
// nor relocates them, nor what libxml2 brings (the compression libraries). Linked at start,
// they were half a MiB of the process's resident memory before the program's first line.
//
// Defined here, hidden inside this module. Where a library cannot be loaded each call fails as
// the libraries' own do (no parser, no document, no stylesheet, -1), so the service reports
// the XML or the stylesheet as unreadable, and the first failure says on standard error which
// library and why.

#include "XMLLibrary.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdio>

#include "base/LoadedLibrary.h"

namespace {

// The libraries' ABI names, the same for every 2.x and 1.1.x release.
constexpr const char* kXMLLibraryName = "libxml2.so.2";
constexpr const char* kXSLTLibraryName = "libxslt.so.1";

struct XMLLibraries {
    decltype(&xmlCtxtGetLastError) fCtxtGetLastError = nullptr;
    decltype(&xmlCtxtReadMemory) fCtxtReadMemory = nullptr;
    decltype(&xmlFreeDoc) fFreeDoc = nullptr;
    decltype(&xmlFreeParserCtxt) fFreeParserCtxt = nullptr;
    decltype(&xmlFreeURI) fFreeURI = nullptr;
    decltype(&xmlNewParserCtxt) fNewParserCtxt = nullptr;
    decltype(&xmlNodeGetContent) fNodeGetContent = nullptr;
    decltype(&xmlParseURI) fParseURI = nullptr;
    decltype(&xmlSetGenericErrorFunc) fSetGenericErrorFunc = nullptr;
    decltype(&xmlURIEscapeStr) fURIEscapeStr = nullptr;
    xmlFreeFunc* fFree = nullptr;

    decltype(&xsltApplyStylesheetUser) fApplyStylesheetUser = nullptr;
    decltype(&xsltFreeSecurityPrefs) fFreeSecurityPrefs = nullptr;
    decltype(&xsltFreeStylesheet) fFreeStylesheet = nullptr;
    decltype(&xsltFreeTransformContext) fFreeTransformContext = nullptr;
    decltype(&xsltNewSecurityPrefs) fNewSecurityPrefs = nullptr;
    decltype(&xsltNewTransformContext) fNewTransformContext = nullptr;
    decltype(&xsltParseStylesheetDoc) fParseStylesheetDoc = nullptr;
    decltype(&xsltQuoteUserParams) fQuoteUserParams = nullptr;
    decltype(&xsltSecurityForbid) fSecurityForbid = nullptr;
    decltype(&xsltSetCtxtSecurityPrefs) fSetCtxtSecurityPrefs = nullptr;
    decltype(&xsltSetGenericErrorFunc) fSetXSLTGenericErrorFunc = nullptr;
    decltype(&xsltSetLoaderFunc) fSetLoaderFunc = nullptr;
    decltype(&xsltSetSecurityPrefs) fSetSecurityPrefs = nullptr;
    xsltDocLoaderFunc* fDocDefaultLoader = nullptr;

    bool fLoaded = false;

    XMLLibraries()
    {
        LoadedLibrary xml(kXMLLibraryName);
        xml.Take(fCtxtGetLastError, "xmlCtxtGetLastError");
        xml.Take(fCtxtReadMemory, "xmlCtxtReadMemory");
        xml.Take(fFreeDoc, "xmlFreeDoc");
        xml.Take(fFreeParserCtxt, "xmlFreeParserCtxt");
        xml.Take(fFreeURI, "xmlFreeURI");
        xml.Take(fNewParserCtxt, "xmlNewParserCtxt");
        xml.Take(fNodeGetContent, "xmlNodeGetContent");
        xml.Take(fParseURI, "xmlParseURI");
        xml.Take(fSetGenericErrorFunc, "xmlSetGenericErrorFunc");
        xml.Take(fURIEscapeStr, "xmlURIEscapeStr");
        xml.Take(fFree, "xmlFree");
        LoadedLibrary xslt(kXSLTLibraryName);
        xslt.Take(fApplyStylesheetUser, "xsltApplyStylesheetUser");
        xslt.Take(fFreeSecurityPrefs, "xsltFreeSecurityPrefs");
        xslt.Take(fFreeStylesheet, "xsltFreeStylesheet");
        xslt.Take(fFreeTransformContext, "xsltFreeTransformContext");
        xslt.Take(fNewSecurityPrefs, "xsltNewSecurityPrefs");
        xslt.Take(fNewTransformContext, "xsltNewTransformContext");
        xslt.Take(fParseStylesheetDoc, "xsltParseStylesheetDoc");
        xslt.Take(fQuoteUserParams, "xsltQuoteUserParams");
        xslt.Take(fSecurityForbid, "xsltSecurityForbid");
        xslt.Take(fSetCtxtSecurityPrefs, "xsltSetCtxtSecurityPrefs");
        xslt.Take(fSetXSLTGenericErrorFunc, "xsltSetGenericErrorFunc");
        xslt.Take(fSetLoaderFunc, "xsltSetLoaderFunc");
        xslt.Take(fSetSecurityPrefs, "xsltSetSecurityPrefs");
        xslt.Take(fDocDefaultLoader, "xsltDocDefaultLoader");
        fLoaded = xml.Loaded() && xslt.Loaded();
        if (!fLoaded)
            std::fprintf(stderr, "%s: XML cannot be read or transformed\n",
                         (xml.Loaded() ? xslt.Why() : xml.Why()).c_str());
    }
};

const XMLLibraries& XML()
{
    static const XMLLibraries libraries;
    return libraries;
}

}  // namespace

void XMLLibrary::Free(void* memory)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded && memory) (*xml.fFree)(memory);
}

xsltDocLoaderFunc XMLLibrary::DocumentLoader()
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? *xml.fDocDefaultLoader : nullptr;
}

#pragma GCC visibility push(hidden)
extern "C" {

xmlErrorPtr xmlCtxtGetLastError(void* ctx)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fCtxtGetLastError(ctx) : nullptr;
}

xmlDocPtr xmlCtxtReadMemory(xmlParserCtxtPtr ctxt, const char* buffer, int size, const char* URL,
                            const char* encoding, int options)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fCtxtReadMemory(ctxt, buffer, size, URL, encoding, options) : nullptr;
}

void xmlFreeDoc(xmlDocPtr cur)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fFreeDoc(cur);
}

void xmlFreeParserCtxt(xmlParserCtxtPtr ctxt)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fFreeParserCtxt(ctxt);
}

void xmlFreeURI(xmlURIPtr uri)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fFreeURI(uri);
}

xmlParserCtxtPtr xmlNewParserCtxt(void)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fNewParserCtxt() : nullptr;
}

xmlChar* xmlNodeGetContent(const xmlNode* cur)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fNodeGetContent(cur) : nullptr;
}

xmlURIPtr xmlParseURI(const char* str)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fParseURI(str) : nullptr;
}

void xmlSetGenericErrorFunc(void* ctx, xmlGenericErrorFunc handler)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fSetGenericErrorFunc(ctx, handler);
}

xmlChar* xmlURIEscapeStr(const xmlChar* str, const xmlChar* list)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fURIEscapeStr(str, list) : nullptr;
}

xmlDocPtr xsltApplyStylesheetUser(xsltStylesheetPtr style, xmlDocPtr doc, const char** params, const char* output,
                                  FILE* profile, xsltTransformContextPtr userCtxt)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fApplyStylesheetUser(style, doc, params, output, profile, userCtxt) : nullptr;
}

void xsltFreeSecurityPrefs(xsltSecurityPrefsPtr sec)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fFreeSecurityPrefs(sec);
}

void xsltFreeStylesheet(xsltStylesheetPtr style)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fFreeStylesheet(style);
}

void xsltFreeTransformContext(xsltTransformContextPtr ctxt)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fFreeTransformContext(ctxt);
}

xsltSecurityPrefsPtr xsltNewSecurityPrefs(void)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fNewSecurityPrefs() : nullptr;
}

xsltTransformContextPtr xsltNewTransformContext(xsltStylesheetPtr style, xmlDocPtr doc)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fNewTransformContext(style, doc) : nullptr;
}

xsltStylesheetPtr xsltParseStylesheetDoc(xmlDocPtr doc)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fParseStylesheetDoc(doc) : nullptr;
}

int xsltQuoteUserParams(xsltTransformContextPtr ctxt, const char** params)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fQuoteUserParams(ctxt, params) : -1;
}

int xsltSecurityForbid(xsltSecurityPrefsPtr sec, xsltTransformContextPtr ctxt, const char* value)
{
    // Forbidden either way.
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fSecurityForbid(sec, ctxt, value) : 0;
}

int xsltSetCtxtSecurityPrefs(xsltSecurityPrefsPtr sec, xsltTransformContextPtr ctxt)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fSetCtxtSecurityPrefs(sec, ctxt) : -1;
}

void xsltSetGenericErrorFunc(void* ctx, xmlGenericErrorFunc handler)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fSetXSLTGenericErrorFunc(ctx, handler);
}

void xsltSetLoaderFunc(xsltDocLoaderFunc f)
{
    const XMLLibraries& xml = XML();
    if (xml.fLoaded) xml.fSetLoaderFunc(f);
}

int xsltSetSecurityPrefs(xsltSecurityPrefsPtr sec, xsltSecurityOption option, xsltSecurityCheck func)
{
    const XMLLibraries& xml = XML();
    return xml.fLoaded ? xml.fSetSecurityPrefs(sec, option, func) : -1;
}

}  // extern "C"
#pragma GCC visibility pop
