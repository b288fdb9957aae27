/*
 * Gives each kind of style its tree in a document, with a root node and a root style that are made
 * when first needed. Every lookup that starts at the root passes through EnsureRoot, so even a
 * const getter may create objects in the database. The UIDs of the two roots are the only stored
 * state; lists of styles are gathered from the tree on each call. The four derived classes differ
 * only in the kind they hand to the base class.
 */
#include "text/IStyleGroupManager.h"

#include "text/IStyleGroupHierarchy.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttributes.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

namespace {

// What text shows when nothing else says: the paragraph root style carries it.
AttributeBossList DefaultParagraphAttributes()
{
    // An attribute object that cannot be created is left out, and the list is returned without it.
    AttributeBossList list;
    InterfacePtr<ITextAttrRealNumber> size(
        static_cast<ITextAttrRealNumber*>(CreateObject(kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    if (size) {
        size->Set(12.0);
        list.ApplyAttribute(size);
    }
    InterfacePtr<ITextAttrString> style(
        static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
    if (style) {
        // The font style name is data to be matched, not text for the user interface, so it must
        // not be translated.
        style->Set(PMString("Regular", PMString::kDontTranslateDuringCall));
        list.ApplyAttribute(style);
    }
    return list;
}

// The root node and the root style exist in every document, from the first time anyone
// asks for them. They are made with undo support off: built-in parts of the document,
// never the effect of a step, so no undo takes them away again.
class StyleGroupManager : public CPMUnknown<IStyleGroupManager> {
public:
    StyleGroupManager(IPMUnknown* boss, IStyleInfo::StyleKind kind) : CPMUnknown<IStyleGroupManager>(boss), fKind(kind)
    {
    }

    IStyleInfo::StyleKind GetStyleKind() const override { return fKind; }

    UID GetRootHierarchyUID() const override
    {
        EnsureRoot();
        return fRoot;
    }
    IStyleGroupHierarchy* QueryRootHierarchy() const override
    {
        IDataBase* db = ::GetDataBase(this);
        const UID root = GetRootHierarchyUID();
        // The root stays invalid when there is no database or when MakeRoot could not get its
        // interfaces.
        if (!db || !root.IsValid()) return nullptr;
        return static_cast<IStyleGroupHierarchy*>(db->Instantiate(root, IID_ISTYLEGROUPHIERARCHY));
    }
    UID GetRootStyleUID() const override
    {
        EnsureRoot();
        return fRootStyle;
    }
    // Text with no style of its own gets the root style; there is no separate default.
    UID GetDefaultStyleUID() const override { return GetRootStyleUID(); }

    // `name` may be a whole path, read from `parentGroup`, or from the root when that is invalid.
    // A group UID that the database does not know finds nothing, rather than falling back to the
    // root.
    UID FindByName(const PMString& name, UID parentGroup) const override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db) return kInvalidUID;
        InterfacePtr<IStyleGroupHierarchy> start(
            parentGroup.IsValid()
                ? static_cast<IStyleGroupHierarchy*>(
                      db->IsValidUID(parentGroup) ? db->Instantiate(parentGroup, IID_ISTYLEGROUPHIERARCHY) : nullptr)
                : QueryRootHierarchy());
        if (!start) return kInvalidUID;
        const UID found = start->FindByPath(name);
        InterfacePtr<IStyleGroupHierarchy> node(db, found, IID_ISTYLEGROUPHIERARCHY);
        // FindByPath also finds groups, so the kind is checked before the UID is handed out as a
        // style.
        return node && node->GetNodeKind() == IStyleGroupHierarchy::kStyleNode ? found : kInvalidUID;
    }

    // Counts styles at every depth, the root style included, but no groups. The whole tree is
    // walked on each call, and again for each GetNthStyleUID, so a loop over all styles by index
    // repeats that walk at every step.
    int32 GetStyleCount() const override { return Styles().Length(); }
    UID GetNthStyleUID(int32 index) const override
    {
        const UIDList styles = Styles();
        return index >= 0 && index < styles.Length() ? styles[index] : kInvalidUID;
    }

    // The kind is not stored, because the implementation class fixes it. Writing does not make the
    // roots: a manager never asked for them stores two invalid UIDs.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferReference(fRoot);
        stream->XferReference(fRootStyle);
    }

private:
    UIDList Styles() const
    {
        IDataBase* db = ::GetDataBase(this);
        UIDList styles(db);
        InterfacePtr<IStyleGroupHierarchy> root(QueryRootHierarchy());
        if (!root) return styles;
        UIDList nodes(db);
        root->GetDescendents(&nodes);
        for (int32 i = 0; i < nodes.Length(); ++i) {
            InterfacePtr<IStyleGroupHierarchy> node(db, nodes[i], IID_ISTYLEGROUPHIERARCHY);
            if (node && node->GetNodeKind() == IStyleGroupHierarchy::kStyleNode) styles.Append(nodes[i]);
        }
        return styles;
    }

    // The roots are made once, when first asked for, outside the history. Roots that are gone
    // later were deleted by a command, whose undo brings them back: roots made again here,
    // outside the history, would stay the manager's after that undo, the old ones orphaned.
    void EnsureRoot() const
    {
        IDataBase* db = ::GetDataBase(this);
        // Only the UID is tested, not whether its object still exists, in keeping with the rule
        // above.
        if (!db || fRoot.IsValid()) return;
        const bool undoSupport = db->SetUndoSupport(false);
        MakeRoot(db);
        // Puts back the earlier setting instead of switching undo on, so a caller that had turned
        // it off keeps it off.
        db->SetUndoSupport(undoSupport);
    }

    // Builds the complete tree first and sets the two fields at the end. The root style gets no
    // base, so the based-on links end at it.
    void MakeRoot(IDataBase* db) const
    {
        const UID root = db->NewUID(kStyleGroupBoss);
        const UID style = db->NewUID(kStyleBoss);
        InterfacePtr<IStyleGroupHierarchy> rootNode(db, root, IID_ISTYLEGROUPHIERARCHY);
        InterfacePtr<IStyleGroupHierarchy> styleNode(db, style, IID_ISTYLEGROUPHIERARCHY);
        InterfacePtr<IStyleInfo> info(db, style, IID_ISTYLEINFO);
        InterfacePtr<ITextAttributes> attributes(db, style, IID_ITEXTATTRIBUTES);
        // Both fields are still invalid at this point, so the getters return kInvalidUID.
        if (!rootNode || !styleNode || !info || !attributes) return;
        rootNode->SetNodeKind(IStyleGroupHierarchy::kRootNode);
        // Needed before the node is used as a style, because new nodes start as groups.
        styleNode->SetNodeKind(IStyleGroupHierarchy::kStyleNode);
        const bool paragraphs = fKind == IStyleInfo::kParagraphStyle;
        info->SetName(PMString(RootStyleName(), PMString::kDontTranslateDuringCall));
        info->SetStyleKind(fKind);
        // Only the paragraph root carries defaults. The roots of the other kinds define no
        // attributes and so add no formatting of their own.
        if (paragraphs) attributes->ApplyAttributes(DefaultParagraphAttributes());
        // Makes the root style an ordinary child of the root node, which is why Styles() and
        // FindByName reach it and IsStyleOf accepts it as a base.
        rootNode->AddChild(style);
        // Must come before the fields change, as in the other setters of persistent objects.
        PreDirty();
        fRoot = root;
        fRootStyle = style;
    }

    const char* RootStyleName() const
    {
        // There is no default label, so a compiler that checks switches over enums can point out a
        // kind added later. The return below covers a value outside the enum.
        switch (fKind) {
        case IStyleInfo::kParagraphStyle: return kNoParagraphStyleName;
        case IStyleInfo::kCharacterStyle: return kNoCharacterStyleName;
        case IStyleInfo::kTableStyle: return kNoTableStyleName;
        case IStyleInfo::kCellStyle: return kNoCellStyleName;
        }
        return kNoParagraphStyleName;
    }

    const IStyleInfo::StyleKind fKind;
    // Mutable because EnsureRoot fills both in from const getters. They are set together, so
    // testing fRoot alone is enough.
    mutable UID fRoot;
    mutable UID fRootStyle;
};

// Fixes the kind, which leaves a constructor that takes only the boss, like that of the other
// registered classes.
class ParaStyleGroupManager : public StyleGroupManager {
public:
    explicit ParaStyleGroupManager(IPMUnknown* boss) : StyleGroupManager(boss, IStyleInfo::kParagraphStyle) {}
};

class CharStyleGroupManager : public StyleGroupManager {
public:
    explicit CharStyleGroupManager(IPMUnknown* boss) : StyleGroupManager(boss, IStyleInfo::kCharacterStyle) {}
};

class TableStyleGroupManager : public StyleGroupManager {
public:
    explicit TableStyleGroupManager(IPMUnknown* boss) : StyleGroupManager(boss, IStyleInfo::kTableStyle) {}
};

class CellStyleGroupManager : public StyleGroupManager {
public:
    explicit CellStyleGroupManager(IPMUnknown* boss) : StyleGroupManager(boss, IStyleInfo::kCellStyle) {}
};

}  // namespace

// One implementation ID for each kind; StyleResources.cpp adds all four to the document workspace,
// each under its own interface ID.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(ParaStyleGroupManager, kParaStyleGroupManagerImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(CharStyleGroupManager, kCharStyleGroupManagerImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableStyleGroupManager, kTableStyleGroupManagerImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(CellStyleGroupManager, kCellStyleGroupManagerImpl)
