#pragma once
// The styles of one kind in the front document, as the user interface lists them.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"

// The front document's styles under the style group manager `groupManager` (character,
// paragraph, cell ...) in host order, each as its path with ":" between the groups and never
// looked up as a string key; `rootStyle`, when given, receives the root ("no style") style's
// path. False without a front document or its styles.
inline bool TBUIFrontDocumentStylePaths(PMIID groupManager, K2Vector<PMString>& paths, PMString* rootStyle = nullptr)
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> document(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<IStyleGroupManager> styles(document ? document->GetDocWorkSpace() : UIDRef::gNull, groupManager);
    InterfacePtr<IStyleGroupHierarchy> root(styles ? styles->QueryRootHierarchy() : nullptr);
    if (!root) return false;
    IDataBase* db = document->GetDocWorkSpace().GetDataBase();
    UIDList nodes(db);
    root->GetDescendents(&nodes);
    for (int32 i = 0; i < nodes.Length(); ++i) {
        InterfacePtr<IStyleGroupHierarchy> node(db, nodes[i], IID_ISTYLEGROUPHIERARCHY);
        if (!node || node->GetNodeKind() != IStyleGroupHierarchy::kStyleNode) continue;
        PMString path = node->GetFullPath();
        for (char16_t& unit : path.Units())
            if (unit == kStyleGroupSeparator) unit = u':';
        path.SetTranslatable(kFalse);
        if (rootStyle && nodes[i] == styles->GetRootStyleUID()) *rootStyle = path;
        paths.push_back(path);
    }
    return true;
}
