#pragma once

// The calls of libxml2 and libxslt that the host's XML services and the XML module make, as
// the libraries were found at the first of them (XMLLibrary.cpp). One table in the process:
// the host's services library holds it, and the calls defined under the libraries' own names
// (XMLLibraryCalls.cpp, linked into each side) forward through it.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <string>

struct XMLLibraryCalls {
    decltype(&xmlCleanupParser) fCleanupParser = nullptr;
    decltype(&xmlCtxtGetLastError) fCtxtGetLastError = nullptr;
    decltype(&xmlCtxtReadMemory) fCtxtReadMemory = nullptr;
    decltype(&xmlFreeDoc) fFreeDoc = nullptr;
    decltype(&xmlFreeParserCtxt) fFreeParserCtxt = nullptr;
    decltype(&xmlFreeURI) fFreeURI = nullptr;
    decltype(&xmlGcMemGet) fGcMemGet = nullptr;
    decltype(&xmlGcMemSetup) fGcMemSetup = nullptr;
    decltype(&xmlNewParserCtxt) fNewParserCtxt = nullptr;
    decltype(&xmlNodeGetContent) fNodeGetContent = nullptr;
    decltype(&xmlParseURI) fParseURI = nullptr;
    decltype(&xmlSetGenericErrorFunc) fSetGenericErrorFunc = nullptr;
    decltype(&xmlStopParser) fStopParser = nullptr;
    decltype(&xmlURIEscapeStr) fURIEscapeStr = nullptr;
    decltype(&xmlXPathCastNodeToString) fXPathCastNodeToString = nullptr;
    decltype(&xmlXPathCastToString) fXPathCastToString = nullptr;
    decltype(&xmlXPathEvalExpression) fXPathEvalExpression = nullptr;
    decltype(&xmlXPathFreeContext) fXPathFreeContext = nullptr;
    decltype(&xmlXPathFreeObject) fXPathFreeObject = nullptr;
    decltype(&xmlXPathNewContext) fXPathNewContext = nullptr;
    xmlFreeFunc* fFree = nullptr;

    decltype(&xsltApplyStylesheetUser) fApplyStylesheetUser = nullptr;
    decltype(&xsltCleanupGlobals) fCleanupGlobals = nullptr;
    decltype(&xsltFreeSecurityPrefs) fFreeSecurityPrefs = nullptr;
    decltype(&xsltFreeStylesheet) fFreeStylesheet = nullptr;
    decltype(&xsltFreeTransformContext) fFreeTransformContext = nullptr;
    decltype(&xsltNewSecurityPrefs) fNewSecurityPrefs = nullptr;
    decltype(&xsltNewTransformContext) fNewTransformContext = nullptr;
    decltype(&xsltParseStylesheetDoc) fParseStylesheetDoc = nullptr;
    decltype(&xsltQuoteUserParams) fQuoteUserParams = nullptr;
    decltype(&xsltSaveResultToString) fSaveResultToString = nullptr;
    decltype(&xsltSecurityForbid) fSecurityForbid = nullptr;
    decltype(&xsltSetCtxtSecurityPrefs) fSetCtxtSecurityPrefs = nullptr;
    decltype(&xsltSetDefaultSecurityPrefs) fSetDefaultSecurityPrefs = nullptr;
    decltype(&xsltSetGenericErrorFunc) fSetXSLTGenericErrorFunc = nullptr;
    decltype(&xsltSetLoaderFunc) fSetLoaderFunc = nullptr;
    decltype(&xsltSetSecurityPrefs) fSetSecurityPrefs = nullptr;
    decltype(&xsltSetTransformErrorFunc) fSetTransformErrorFunc = nullptr;
    xsltDocLoaderFunc* fDocDefaultLoader = nullptr;
    xmlGenericErrorFunc* fGenericError = nullptr;
    void** fGenericErrorContext = nullptr;

    // Every call above was found; else fMissing says which library could not be loaded and why.
    bool fLoaded = false;
    std::string fMissing;
};

namespace XMLLibrary {

// The table, the libraries loaded at the first time it is asked for.
const XMLLibraryCalls& Calls();

// The table if it was asked for already, else nil: for the clean-up at the end, which must
// not load what no call needed.
const XMLLibraryCalls* CallsIfAsked();

}  // namespace XMLLibrary
