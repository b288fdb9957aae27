#pragma once
// The namespace declarations of the last parsed document, in the order they were seen.
// Kept apart from the node tree; duplicates are kept and lookups take the first match.

#include "TBXMLNamespace.h"
#include "base/K2Vector.h"

class TBXMLNamespaceList {
public:
    void AddNamespace(const WideString& prefix, const WideString& uri);
    // The URI of the first entry with that prefix, else an empty string.
    WideString FindNamespaceURIByPrefix(const WideString& prefix) const;
    // The prefix of the first entry with that URI, else an empty string.
    WideString FindNamespacePrefixByURI(const WideString& uri) const;
    void Clear();

private:
    K2Vector<TBXMLNamespace> fNamespaces;
};
