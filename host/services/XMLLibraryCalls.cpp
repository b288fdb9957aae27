// libxml2's and libxslt's calls under their own names, so that the code calling them reads as
// it would against the libraries linked at start. Each forwards through the one table of the
// libraries found at the first call (XMLLibrary.cpp). Where they could not be loaded a call
// fails as the libraries' own do (no parser, no document, no context, no stylesheet, -1).
//
// Built once and linked into the host's services and into the XML module, hidden in both: left
// visible under these names, they would stand in for the libraries' own functions wherever
// the libraries call each other, the table's loading among them.

#include "XMLLibraryCalls.h"

#include <cstdio>
#include <type_traits>

namespace {

template <typename... Parameters>
void Forward(void (*XMLLibraryCalls::*call)(Parameters...), std::type_identity_t<Parameters>... arguments)
{
    const XMLLibraryCalls& calls = XMLLibrary::Calls();
    if (calls.fLoaded) (calls.*call)(arguments...);
}

// `failed` is what the library itself answers when the call fails.
template <typename Result, typename... Parameters>
Result Forward(Result (*XMLLibraryCalls::*call)(Parameters...), std::type_identity_t<Result> failed,
               std::type_identity_t<Parameters>... arguments)
{
    const XMLLibraryCalls& calls = XMLLibrary::Calls();
    return calls.fLoaded ? (calls.*call)(arguments...) : failed;
}

// Clean-up at the end, which has nothing to do where no call loaded the libraries.
void CleanUp(void (*XMLLibraryCalls::*call)())
{
    const XMLLibraryCalls* calls = XMLLibrary::CallsIfAsked();
    if (calls && calls->fLoaded) (calls->*call)();
}

}  // namespace

#pragma GCC visibility push(hidden)
extern "C" {

void xmlCleanupParser(void)
{
    CleanUp(&XMLLibraryCalls::fCleanupParser);
}

void xsltCleanupGlobals(void)
{
    CleanUp(&XMLLibraryCalls::fCleanupGlobals);
}

xmlErrorPtr xmlCtxtGetLastError(void* ctx)
{
    return Forward(&XMLLibraryCalls::fCtxtGetLastError, nullptr, ctx);
}

xmlDocPtr xmlCtxtReadMemory(xmlParserCtxtPtr ctxt, const char* buffer, int size, const char* URL,
                            const char* encoding, int options)
{
    return Forward(&XMLLibraryCalls::fCtxtReadMemory, nullptr, ctxt, buffer, size, URL, encoding, options);
}

void xmlFreeDoc(xmlDocPtr cur)
{
    Forward(&XMLLibraryCalls::fFreeDoc, cur);
}

void xmlFreeParserCtxt(xmlParserCtxtPtr ctxt)
{
    Forward(&XMLLibraryCalls::fFreeParserCtxt, ctxt);
}

void xmlFreeURI(xmlURIPtr uri)
{
    Forward(&XMLLibraryCalls::fFreeURI, uri);
}

int xmlGcMemGet(xmlFreeFunc* freeFunc, xmlMallocFunc* mallocFunc, xmlMallocFunc* mallocAtomicFunc,
                xmlReallocFunc* reallocFunc, xmlStrdupFunc* strdupFunc)
{
    return Forward(&XMLLibraryCalls::fGcMemGet, -1, freeFunc, mallocFunc, mallocAtomicFunc, reallocFunc, strdupFunc);
}

int xmlGcMemSetup(xmlFreeFunc freeFunc, xmlMallocFunc mallocFunc, xmlMallocFunc mallocAtomicFunc,
                  xmlReallocFunc reallocFunc, xmlStrdupFunc strdupFunc)
{
    return Forward(&XMLLibraryCalls::fGcMemSetup, -1, freeFunc, mallocFunc, mallocAtomicFunc, reallocFunc, strdupFunc);
}

xmlParserCtxtPtr xmlNewParserCtxt(void)
{
    return Forward(&XMLLibraryCalls::fNewParserCtxt, nullptr);
}

xmlChar* xmlNodeGetContent(const xmlNode* cur)
{
    return Forward(&XMLLibraryCalls::fNodeGetContent, nullptr, cur);
}

xmlURIPtr xmlParseURI(const char* str)
{
    return Forward(&XMLLibraryCalls::fParseURI, nullptr, str);
}

void xmlSetGenericErrorFunc(void* ctx, xmlGenericErrorFunc handler)
{
    Forward(&XMLLibraryCalls::fSetGenericErrorFunc, ctx, handler);
}

void xmlStopParser(xmlParserCtxtPtr ctxt)
{
    Forward(&XMLLibraryCalls::fStopParser, ctxt);
}

xmlChar* xmlURIEscapeStr(const xmlChar* str, const xmlChar* list)
{
    return Forward(&XMLLibraryCalls::fURIEscapeStr, nullptr, str, list);
}

xmlChar* xmlXPathCastNodeToString(xmlNodePtr node)
{
    return Forward(&XMLLibraryCalls::fXPathCastNodeToString, nullptr, node);
}

xmlChar* xmlXPathCastToString(xmlXPathObjectPtr val)
{
    return Forward(&XMLLibraryCalls::fXPathCastToString, nullptr, val);
}

xmlXPathObjectPtr xmlXPathEvalExpression(const xmlChar* str, xmlXPathContextPtr ctxt)
{
    return Forward(&XMLLibraryCalls::fXPathEvalExpression, nullptr, str, ctxt);
}

void xmlXPathFreeContext(xmlXPathContextPtr ctxt)
{
    Forward(&XMLLibraryCalls::fXPathFreeContext, ctxt);
}

void xmlXPathFreeObject(xmlXPathObjectPtr obj)
{
    Forward(&XMLLibraryCalls::fXPathFreeObject, obj);
}

xmlXPathContextPtr xmlXPathNewContext(xmlDocPtr doc)
{
    return Forward(&XMLLibraryCalls::fXPathNewContext, nullptr, doc);
}

xmlDocPtr xsltApplyStylesheetUser(xsltStylesheetPtr style, xmlDocPtr doc, const char** params, const char* output,
                                  FILE* profile, xsltTransformContextPtr userCtxt)
{
    return Forward(&XMLLibraryCalls::fApplyStylesheetUser, nullptr, style, doc, params, output, profile, userCtxt);
}

void xsltFreeSecurityPrefs(xsltSecurityPrefsPtr sec)
{
    Forward(&XMLLibraryCalls::fFreeSecurityPrefs, sec);
}

void xsltFreeStylesheet(xsltStylesheetPtr style)
{
    Forward(&XMLLibraryCalls::fFreeStylesheet, style);
}

void xsltFreeTransformContext(xsltTransformContextPtr ctxt)
{
    Forward(&XMLLibraryCalls::fFreeTransformContext, ctxt);
}

xsltSecurityPrefsPtr xsltNewSecurityPrefs(void)
{
    return Forward(&XMLLibraryCalls::fNewSecurityPrefs, nullptr);
}

xsltTransformContextPtr xsltNewTransformContext(xsltStylesheetPtr style, xmlDocPtr doc)
{
    return Forward(&XMLLibraryCalls::fNewTransformContext, nullptr, style, doc);
}

xsltStylesheetPtr xsltParseStylesheetDoc(xmlDocPtr doc)
{
    return Forward(&XMLLibraryCalls::fParseStylesheetDoc, nullptr, doc);
}

int xsltQuoteUserParams(xsltTransformContextPtr ctxt, const char** params)
{
    return Forward(&XMLLibraryCalls::fQuoteUserParams, -1, ctxt, params);
}

int xsltSaveResultToString(xmlChar** doc_txt_ptr, int* doc_txt_len, xmlDocPtr result, xsltStylesheetPtr style)
{
    return Forward(&XMLLibraryCalls::fSaveResultToString, -1, doc_txt_ptr, doc_txt_len, result, style);
}

int xsltSecurityForbid(xsltSecurityPrefsPtr sec, xsltTransformContextPtr ctxt, const char* value)
{
    // Forbidden either way.
    return Forward(&XMLLibraryCalls::fSecurityForbid, 0, sec, ctxt, value);
}

int xsltSetCtxtSecurityPrefs(xsltSecurityPrefsPtr sec, xsltTransformContextPtr ctxt)
{
    return Forward(&XMLLibraryCalls::fSetCtxtSecurityPrefs, -1, sec, ctxt);
}

void xsltSetDefaultSecurityPrefs(xsltSecurityPrefsPtr sec)
{
    Forward(&XMLLibraryCalls::fSetDefaultSecurityPrefs, sec);
}

void xsltSetGenericErrorFunc(void* ctx, xmlGenericErrorFunc handler)
{
    Forward(&XMLLibraryCalls::fSetXSLTGenericErrorFunc, ctx, handler);
}

void xsltSetLoaderFunc(xsltDocLoaderFunc f)
{
    Forward(&XMLLibraryCalls::fSetLoaderFunc, f);
}

int xsltSetSecurityPrefs(xsltSecurityPrefsPtr sec, xsltSecurityOption option, xsltSecurityCheck func)
{
    return Forward(&XMLLibraryCalls::fSetSecurityPrefs, -1, sec, option, func);
}

void xsltSetTransformErrorFunc(xsltTransformContextPtr ctxt, void* ctx, xmlGenericErrorFunc handler)
{
    Forward(&XMLLibraryCalls::fSetTransformErrorFunc, ctxt, ctx, handler);
}

}  // extern "C"
#pragma GCC visibility pop
