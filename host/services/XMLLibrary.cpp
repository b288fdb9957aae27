// libxml2 and libxslt, taken from the system when the host's XML services first parse,
// transform or escape, or the XML module first works with XPath or XSL: a run that does none
// of these (a file's load among them) neither maps nor relocates them, nor what libxml2 brings
// (the compression libraries). Linked at start, they were half a MiB of the process's resident
// memory before the program's first line.
//
// The table lives here alone, so that the libraries are looked up once and a missing one is
// named once on standard error whichever side asked first. Where a library cannot be loaded,
// each call fails as the libraries' own do (XMLLibraryCalls.cpp), and every caller's own
// failure path is taken.

#include "XMLLibrary.h"

#include "XMLLibraryCalls.h"

#include <atomic>
#include <cstdio>

#include "base/LoadedLibrary.h"

namespace {

// The libraries' ABI names, the same for every 2.x and 1.1.x release.
constexpr const char* kXMLLibraryName = "libxml2.so.2";
constexpr const char* kXSLTLibraryName = "libxslt.so.1";

XMLLibraryCalls* LoadXMLLibraries()
{
    // Never destroyed: the module's clean-up at its unloading may come after this library's
    // own static objects are gone.
    auto* calls = new XMLLibraryCalls;
    LoadedLibrary xml(kXMLLibraryName);
    xml.Take(calls->fCleanupParser, "xmlCleanupParser");
    xml.Take(calls->fCtxtGetLastError, "xmlCtxtGetLastError");
    xml.Take(calls->fCtxtReadMemory, "xmlCtxtReadMemory");
    xml.Take(calls->fFreeDoc, "xmlFreeDoc");
    xml.Take(calls->fFreeParserCtxt, "xmlFreeParserCtxt");
    xml.Take(calls->fFreeURI, "xmlFreeURI");
    xml.Take(calls->fGcMemGet, "xmlGcMemGet");
    xml.Take(calls->fGcMemSetup, "xmlGcMemSetup");
    xml.Take(calls->fNewParserCtxt, "xmlNewParserCtxt");
    xml.Take(calls->fNodeGetContent, "xmlNodeGetContent");
    xml.Take(calls->fParseURI, "xmlParseURI");
    xml.Take(calls->fSetGenericErrorFunc, "xmlSetGenericErrorFunc");
    xml.Take(calls->fStopParser, "xmlStopParser");
    xml.Take(calls->fURIEscapeStr, "xmlURIEscapeStr");
    xml.Take(calls->fXPathCastNodeToString, "xmlXPathCastNodeToString");
    xml.Take(calls->fXPathCastToString, "xmlXPathCastToString");
    xml.Take(calls->fXPathEvalExpression, "xmlXPathEvalExpression");
    xml.Take(calls->fXPathFreeContext, "xmlXPathFreeContext");
    xml.Take(calls->fXPathFreeObject, "xmlXPathFreeObject");
    xml.Take(calls->fXPathNewContext, "xmlXPathNewContext");
    xml.Take(calls->fFree, "xmlFree");
    LoadedLibrary xslt(kXSLTLibraryName);
    xslt.Take(calls->fApplyStylesheetUser, "xsltApplyStylesheetUser");
    xslt.Take(calls->fCleanupGlobals, "xsltCleanupGlobals");
    xslt.Take(calls->fFreeSecurityPrefs, "xsltFreeSecurityPrefs");
    xslt.Take(calls->fFreeStylesheet, "xsltFreeStylesheet");
    xslt.Take(calls->fFreeTransformContext, "xsltFreeTransformContext");
    xslt.Take(calls->fNewSecurityPrefs, "xsltNewSecurityPrefs");
    xslt.Take(calls->fNewTransformContext, "xsltNewTransformContext");
    xslt.Take(calls->fParseStylesheetDoc, "xsltParseStylesheetDoc");
    xslt.Take(calls->fQuoteUserParams, "xsltQuoteUserParams");
    xslt.Take(calls->fSaveResultToString, "xsltSaveResultToString");
    xslt.Take(calls->fSecurityForbid, "xsltSecurityForbid");
    xslt.Take(calls->fSetCtxtSecurityPrefs, "xsltSetCtxtSecurityPrefs");
    xslt.Take(calls->fSetDefaultSecurityPrefs, "xsltSetDefaultSecurityPrefs");
    xslt.Take(calls->fSetXSLTGenericErrorFunc, "xsltSetGenericErrorFunc");
    xslt.Take(calls->fSetLoaderFunc, "xsltSetLoaderFunc");
    xslt.Take(calls->fSetSecurityPrefs, "xsltSetSecurityPrefs");
    xslt.Take(calls->fSetTransformErrorFunc, "xsltSetTransformErrorFunc");
    xslt.Take(calls->fDocDefaultLoader, "xsltDocDefaultLoader");
    xslt.Take(calls->fGenericError, "xsltGenericError");
    xslt.Take(calls->fGenericErrorContext, "xsltGenericErrorContext");
    calls->fLoaded = xml.Loaded() && xslt.Loaded();
    if (!calls->fLoaded) {
        calls->fMissing = (xml.Loaded() ? xslt.Why() : xml.Why()) +
                          ": XML cannot be read, searched or transformed (XPath and XSL are not available)";
        std::fprintf(stderr, "%s\n", calls->fMissing.c_str());
    }
    return calls;
}

// Set once the libraries were asked for, so that the clean-up at the end loads nothing.
std::atomic<const XMLLibraryCalls*> gXMLLibraryCalls{nullptr};

}  // namespace

const XMLLibraryCalls& XMLLibrary::Calls()
{
    static const XMLLibraryCalls* const calls = LoadXMLLibraries();
    gXMLLibraryCalls.store(calls, std::memory_order_release);
    return *calls;
}

const XMLLibraryCalls* XMLLibrary::CallsIfAsked()
{
    return gXMLLibraryCalls.load(std::memory_order_acquire);
}

const std::string& XMLLibrary::Missing()
{
    return Calls().fMissing;
}

void XMLLibrary::Free(void* memory)
{
    const XMLLibraryCalls& calls = Calls();
    if (calls.fLoaded && memory) (*calls.fFree)(memory);
}

xsltDocLoaderFunc XMLLibrary::DocumentLoader()
{
    const XMLLibraryCalls& calls = Calls();
    return calls.fLoaded ? *calls.fDocDefaultLoader : nullptr;
}

void XMLLibrary::GenericError(const char* text)
{
    const XMLLibraryCalls& calls = Calls();
    if (calls.fLoaded) (*calls.fGenericError)(*calls.fGenericErrorContext, "%s", text);
}
