#include "TBXMLNamespaceList.h"

void TBXMLNamespaceList::AddNamespace(const WideString& prefix, const WideString& uri)
{
    fNamespaces.Append(TBXMLNamespace(prefix, uri));
}

WideString TBXMLNamespaceList::FindNamespaceURIByPrefix(const WideString& prefix) const
{
    for (const TBXMLNamespace& entry : fNamespaces) {
        if (entry.GetPrefix() == prefix) return entry.GetURI();
    }
    return WideString();
}

WideString TBXMLNamespaceList::FindNamespacePrefixByURI(const WideString& uri) const
{
    for (const TBXMLNamespace& entry : fNamespaces) {
        if (entry.GetURI() == uri) return entry.GetPrefix();
    }
    return WideString();
}

void TBXMLNamespaceList::Clear()
{
    fNamespaces.clear();
}
