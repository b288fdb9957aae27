// Gumbo's calls, taken from the library when the first HTML fragment is parsed: a run that
// parses none (a file's load among them) neither maps nor relocates it.
//
// Defined here, inside the plug-in. Where the library cannot be loaded no tree is made, so the
// fragment reads as invalid HTML, and the first failure says on standard error which library
// and why.

#include "TBGumboLibrary.h"

#include <cstdio>

#include "TBLoadedLibrary.h"

namespace {

// The library's ABI name, the same for every 0.10.x release.
constexpr const char* kGumboLibraryName = "libgumbo.so.1";

struct TBGumboCalls {
    decltype(&gumbo_parse_with_options) fParseWithOptions = nullptr;
    decltype(&gumbo_destroy_output) fDestroyOutput = nullptr;
    decltype(&gumbo_normalized_tagname) fNormalizedTagname = nullptr;
    const GumboOptions* fDefaultOptions = nullptr;
    bool fLoaded = false;

    TBGumboCalls()
    {
        TBLoadedLibrary library(kGumboLibraryName);
        library.Take(fParseWithOptions, "gumbo_parse_with_options");
        library.Take(fDestroyOutput, "gumbo_destroy_output");
        library.Take(fNormalizedTagname, "gumbo_normalized_tagname");
        library.Take(fDefaultOptions, "kGumboDefaultOptions");
        fLoaded = library.Loaded();
        if (!fLoaded) std::fprintf(stderr, "%s: HTML text cannot be read\n", library.Why().c_str());
    }
};

const TBGumboCalls& Gumbo()
{
    static const TBGumboCalls library;
    return library;
}

}  // namespace

const GumboOptions& TBGumboLibrary::DefaultOptions()
{
    static const GumboOptions none{};
    const TBGumboCalls& gumbo = Gumbo();
    return gumbo.fLoaded ? *gumbo.fDefaultOptions : none;
}

#pragma GCC visibility push(hidden)
extern "C" {

GumboOutput* gumbo_parse_with_options(const GumboOptions* options, const char* buffer, size_t buffer_length)
{
    const TBGumboCalls& gumbo = Gumbo();
    return gumbo.fLoaded ? gumbo.fParseWithOptions(options, buffer, buffer_length) : nullptr;
}

void gumbo_destroy_output(const GumboOptions* options, GumboOutput* output)
{
    const TBGumboCalls& gumbo = Gumbo();
    if (gumbo.fLoaded) gumbo.fDestroyOutput(options, output);
}

const char* gumbo_normalized_tagname(GumboTag tag)
{
    const TBGumboCalls& gumbo = Gumbo();
    return gumbo.fLoaded ? gumbo.fNormalizedTagname(tag) : "";
}

}  // extern "C"
#pragma GCC visibility pop
