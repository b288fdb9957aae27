// fontconfig's calls, taken from the library when the installed fonts are first asked for (a
// font menu, a missing font's stand-in, a character no font of a story has). Linked at start,
// fontconfig and what it brings (the font library and its decompressors) were mapped and
// relocated in every run, a file's load among them, which asks no font question.
//
// The calls the installed fonts make are defined here, hidden inside this module, so that its
// own callers reach them; the pictures library, which links fontconfig itself, keeps its own.
// Where the library cannot be loaded each call fails as fontconfig's own do (no pattern, no
// match, no font set), so the installed fonts are none, and the first failure says on standard
// error which library and why.

#include <fontconfig/fontconfig.h>

#include <cstdarg>
#include <cstdio>

#include "base/LoadedLibrary.h"

namespace {

// The library's ABI name, the same for every 2.x release.
constexpr const char* kFontconfigLibraryName = "libfontconfig.so.1";

struct FontconfigLibrary {
    decltype(&FcCharSetHasChar) fCharSetHasChar = nullptr;
    decltype(&FcConfigSubstitute) fConfigSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) fDefaultSubstitute = nullptr;
    decltype(&FcFontList) fFontList = nullptr;
    decltype(&FcFontMatch) fFontMatch = nullptr;
    decltype(&FcObjectSetVaBuild) fObjectSetVaBuild = nullptr;
    decltype(&FcObjectSetDestroy) fObjectSetDestroy = nullptr;
    decltype(&FcPatternAddString) fPatternAddString = nullptr;
    decltype(&FcPatternCreate) fPatternCreate = nullptr;
    decltype(&FcPatternDestroy) fPatternDestroy = nullptr;
    decltype(&FcPatternGetCharSet) fPatternGetCharSet = nullptr;
    decltype(&FcPatternGetInteger) fPatternGetInteger = nullptr;
    decltype(&FcPatternGetString) fPatternGetString = nullptr;
    bool fLoaded = false;

    FontconfigLibrary()
    {
        LoadedLibrary library(kFontconfigLibraryName);
        library.Take(fCharSetHasChar, "FcCharSetHasChar");
        library.Take(fConfigSubstitute, "FcConfigSubstitute");
        library.Take(fDefaultSubstitute, "FcDefaultSubstitute");
        library.Take(fFontList, "FcFontList");
        library.Take(fFontMatch, "FcFontMatch");
        library.Take(fObjectSetVaBuild, "FcObjectSetVaBuild");
        library.Take(fObjectSetDestroy, "FcObjectSetDestroy");
        library.Take(fPatternAddString, "FcPatternAddString");
        library.Take(fPatternCreate, "FcPatternCreate");
        library.Take(fPatternDestroy, "FcPatternDestroy");
        library.Take(fPatternGetCharSet, "FcPatternGetCharSet");
        library.Take(fPatternGetInteger, "FcPatternGetInteger");
        library.Take(fPatternGetString, "FcPatternGetString");
        fLoaded = library.Loaded();
        if (!fLoaded) std::fprintf(stderr, "%s: no installed font is known\n", library.Why().c_str());
    }
};

const FontconfigLibrary& Fontconfig()
{
    static const FontconfigLibrary library;
    return library;
}

}  // namespace

#pragma GCC visibility push(hidden)
extern "C" {

FcBool FcCharSetHasChar(const FcCharSet* fcs, FcChar32 ucs4)
{
    const FontconfigLibrary& fc = Fontconfig();
    return fc.fLoaded ? fc.fCharSetHasChar(fcs, ucs4) : FcFalse;
}

FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind)
{
    const FontconfigLibrary& fc = Fontconfig();
    return fc.fLoaded ? fc.fConfigSubstitute(config, p, kind) : FcFalse;
}

void FcDefaultSubstitute(FcPattern* pattern)
{
    const FontconfigLibrary& fc = Fontconfig();
    if (fc.fLoaded) fc.fDefaultSubstitute(pattern);
}

FcFontSet* FcFontList(FcConfig* config, FcPattern* p, FcObjectSet* os)
{
    const FontconfigLibrary& fc = Fontconfig();
    return fc.fLoaded ? fc.fFontList(config, p, os) : nullptr;
}

FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    const FontconfigLibrary& fc = Fontconfig();
    if (fc.fLoaded) return fc.fFontMatch(config, p, result);
    *result = FcResultNoMatch;
    return nullptr;
}

FcObjectSet* FcObjectSetBuild(const char* first, ...)
{
    const FontconfigLibrary& fc = Fontconfig();
    if (!fc.fLoaded) return nullptr;
    va_list objects;
    va_start(objects, first);
    FcObjectSet* built = fc.fObjectSetVaBuild(first, objects);
    va_end(objects);
    return built;
}

void FcObjectSetDestroy(FcObjectSet* os)
{
    const FontconfigLibrary& fc = Fontconfig();
    if (fc.fLoaded) fc.fObjectSetDestroy(os);
}

FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s)
{
    const FontconfigLibrary& fc = Fontconfig();
    return fc.fLoaded ? fc.fPatternAddString(p, object, s) : FcFalse;
}

FcPattern* FcPatternCreate(void)
{
    const FontconfigLibrary& fc = Fontconfig();
    return fc.fLoaded ? fc.fPatternCreate() : nullptr;
}

void FcPatternDestroy(FcPattern* p)
{
    const FontconfigLibrary& fc = Fontconfig();
    if (fc.fLoaded) fc.fPatternDestroy(p);
}

FcResult FcPatternGetCharSet(const FcPattern* p, const char* object, int n, FcCharSet** c)
{
    const FontconfigLibrary& fc = Fontconfig();
    return fc.fLoaded ? fc.fPatternGetCharSet(p, object, n, c) : FcResultNoMatch;
}

FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i)
{
    const FontconfigLibrary& fc = Fontconfig();
    return fc.fLoaded ? fc.fPatternGetInteger(p, object, n, i) : FcResultNoMatch;
}

FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s)
{
    const FontconfigLibrary& fc = Fontconfig();
    return fc.fLoaded ? fc.fPatternGetString(p, object, n, s) : FcResultNoMatch;
}

}  // extern "C"
#pragma GCC visibility pop
