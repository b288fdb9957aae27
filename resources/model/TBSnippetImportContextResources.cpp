// The snippet import context the field commands make for measuring snippets and importing
// files: a boss of its own, one object per placement.

#include "TBID.h"
#include "TBResourceParts.h"

namespace {

void AddSnippetImportContextResources(PlugInResources& r)
{
    r.fClasses.push_back(
        {kTBSnippetImportContextBoss, kInvalidClass, {{IID_ITBSNIPPETIMPORTCONTEXT, kTBSnippetImportContextImpl}}});
}

}  // namespace

TB_RESOURCE_PART(AddSnippetImportContextResources)
