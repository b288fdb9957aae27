// Expat's calls, taken from the library when the first XML text is parsed (a configuration
// file read, a workbook's parts): a run that reads none, as a file's first load does, neither
// maps nor relocates it. Both plug-ins that parse with Expat (the model and the spreadsheet
// provider) have these definitions, hidden inside each.
//
// Where the library cannot be loaded no parser is made, as when Expat has no memory for one,
// so the file reads as unreadable and nothing is replaced, and the first failure says on
// standard error which library and why.

#include <expat.h>

#include <cstdio>

#include "TBLoadedLibrary.h"

namespace {

// The library's ABI name, the same for every 2.x release.
constexpr const char* kExpatLibraryName = "libexpat.so.1";

struct TBExpatLibrary {
    decltype(&XML_ErrorString) fErrorString = nullptr;
    decltype(&XML_GetCurrentByteIndex) fGetCurrentByteIndex = nullptr;
    decltype(&XML_GetCurrentLineNumber) fGetCurrentLineNumber = nullptr;
    decltype(&XML_GetErrorCode) fGetErrorCode = nullptr;
    decltype(&XML_Parse) fParse = nullptr;
    decltype(&XML_ParserCreate) fParserCreate = nullptr;
    decltype(&XML_ParserCreateNS) fParserCreateNS = nullptr;
    decltype(&XML_ParserFree) fParserFree = nullptr;
    decltype(&XML_SetCharacterDataHandler) fSetCharacterDataHandler = nullptr;
    decltype(&XML_SetElementHandler) fSetElementHandler = nullptr;
    decltype(&XML_SetEntityDeclHandler) fSetEntityDeclHandler = nullptr;
    decltype(&XML_SetNamespaceDeclHandler) fSetNamespaceDeclHandler = nullptr;
    decltype(&XML_SetUserData) fSetUserData = nullptr;
    decltype(&XML_StopParser) fStopParser = nullptr;
    bool fLoaded = false;

    TBExpatLibrary()
    {
        TBLoadedLibrary library(kExpatLibraryName);
        library.Take(fErrorString, "XML_ErrorString");
        library.Take(fGetCurrentByteIndex, "XML_GetCurrentByteIndex");
        library.Take(fGetCurrentLineNumber, "XML_GetCurrentLineNumber");
        library.Take(fGetErrorCode, "XML_GetErrorCode");
        library.Take(fParse, "XML_Parse");
        library.Take(fParserCreate, "XML_ParserCreate");
        library.Take(fParserCreateNS, "XML_ParserCreateNS");
        library.Take(fParserFree, "XML_ParserFree");
        library.Take(fSetCharacterDataHandler, "XML_SetCharacterDataHandler");
        library.Take(fSetElementHandler, "XML_SetElementHandler");
        library.Take(fSetEntityDeclHandler, "XML_SetEntityDeclHandler");
        library.Take(fSetNamespaceDeclHandler, "XML_SetNamespaceDeclHandler");
        library.Take(fSetUserData, "XML_SetUserData");
        library.Take(fStopParser, "XML_StopParser");
        fLoaded = library.Loaded();
        if (!fLoaded) std::fprintf(stderr, "%s: XML files cannot be read\n", library.Why().c_str());
    }
};

const TBExpatLibrary& Expat()
{
    static const TBExpatLibrary library;
    return library;
}

}  // namespace

#pragma GCC visibility push(hidden)
extern "C" {

const XML_LChar* XMLCALL XML_ErrorString(enum XML_Error code)
{
    const TBExpatLibrary& expat = Expat();
    return expat.fLoaded ? expat.fErrorString(code) : "XML parser not available";
}

XML_Index XMLCALL XML_GetCurrentByteIndex(XML_Parser parser)
{
    const TBExpatLibrary& expat = Expat();
    return expat.fLoaded ? expat.fGetCurrentByteIndex(parser) : -1;
}

XML_Size XMLCALL XML_GetCurrentLineNumber(XML_Parser parser)
{
    const TBExpatLibrary& expat = Expat();
    return expat.fLoaded ? expat.fGetCurrentLineNumber(parser) : 0;
}

enum XML_Error XMLCALL XML_GetErrorCode(XML_Parser parser)
{
    const TBExpatLibrary& expat = Expat();
    return expat.fLoaded ? expat.fGetErrorCode(parser) : XML_ERROR_NO_MEMORY;
}

enum XML_Status XMLCALL XML_Parse(XML_Parser parser, const char* s, int len, int isFinal)
{
    const TBExpatLibrary& expat = Expat();
    return expat.fLoaded ? expat.fParse(parser, s, len, isFinal) : XML_STATUS_ERROR;
}

XML_Parser XMLCALL XML_ParserCreate(const XML_Char* encoding)
{
    const TBExpatLibrary& expat = Expat();
    return expat.fLoaded ? expat.fParserCreate(encoding) : nullptr;
}

XML_Parser XMLCALL XML_ParserCreateNS(const XML_Char* encoding, XML_Char namespaceSeparator)
{
    const TBExpatLibrary& expat = Expat();
    return expat.fLoaded ? expat.fParserCreateNS(encoding, namespaceSeparator) : nullptr;
}

void XMLCALL XML_ParserFree(XML_Parser parser)
{
    const TBExpatLibrary& expat = Expat();
    if (expat.fLoaded) expat.fParserFree(parser);
}

void XMLCALL XML_SetCharacterDataHandler(XML_Parser parser, XML_CharacterDataHandler handler)
{
    const TBExpatLibrary& expat = Expat();
    if (expat.fLoaded) expat.fSetCharacterDataHandler(parser, handler);
}

void XMLCALL XML_SetElementHandler(XML_Parser parser, XML_StartElementHandler start, XML_EndElementHandler end)
{
    const TBExpatLibrary& expat = Expat();
    if (expat.fLoaded) expat.fSetElementHandler(parser, start, end);
}

void XMLCALL XML_SetEntityDeclHandler(XML_Parser parser, XML_EntityDeclHandler handler)
{
    const TBExpatLibrary& expat = Expat();
    if (expat.fLoaded) expat.fSetEntityDeclHandler(parser, handler);
}

void XMLCALL XML_SetNamespaceDeclHandler(XML_Parser parser, XML_StartNamespaceDeclHandler start,
                                         XML_EndNamespaceDeclHandler end)
{
    const TBExpatLibrary& expat = Expat();
    if (expat.fLoaded) expat.fSetNamespaceDeclHandler(parser, start, end);
}

void XMLCALL XML_SetUserData(XML_Parser parser, void* userData)
{
    const TBExpatLibrary& expat = Expat();
    if (expat.fLoaded) expat.fSetUserData(parser, userData);
}

enum XML_Status XMLCALL XML_StopParser(XML_Parser parser, XML_Bool resumable)
{
    const TBExpatLibrary& expat = Expat();
    return expat.fLoaded ? expat.fStopParser(parser, resumable) : XML_STATUS_ERROR;
}

}  // extern "C"
#pragma GCC visibility pop
