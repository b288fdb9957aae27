// The commands that make and change styles and style groups.

#include "text/IStyleCmdData.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextAttributes.h"
#include "text/StyleUtils.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <memory>

namespace {

class StyleCmdData : public CPMUnknown<IStyleCmdData> {
public:
    explicit StyleCmdData(IPMUnknown* boss) : CPMUnknown<IStyleCmdData>(boss) {}

    // The name is marked untranslatable after the assignment, since it is user data and the
    // assignment could otherwise replace the flag. An empty name and invalid UIDs are accepted
    // here; each command decides what they mean.
    void Set(IStyleInfo::StyleKind kind, const PMString& name, UID parent, UID basedOn) override
    {
        fKind = kind;
        fName = name;
        fName.SetTranslatable(kFalse);
        fParent = parent;
        fBasedOn = basedOn;
    }
    void SetAttributes(const AttributeBossList& attributes) override
    {
        // Duplicate hands over a new list that is owned here and freed on return, once fAttributes
        // has been assigned from it.
        const std::unique_ptr<AttributeBossList> copy(attributes.Duplicate());
        fAttributes = *copy;
    }
    void SetCleared(const AttributeBossList& cleared) override { fCleared = cleared; }

    IStyleInfo::StyleKind GetKind() const override { return fKind; }
    const PMString& GetName() const override { return fName; }
    UID GetParent() const override { return fParent; }
    UID GetBasedOn() const override { return fBasedOn; }
    const AttributeBossList& GetAttributes() const override { return fAttributes; }
    const AttributeBossList& GetCleared() const override { return fCleared; }

private:
    IStyleInfo::StyleKind fKind = IStyleInfo::kParagraphStyle;
    PMString fName;
    // Where a new node goes; invalid means the root of the manager. EditStyleCmd does not read it,
    // so an edit cannot move a style.
    UID fParent;
    // Invalid means the root style to NewStyleCmd, but "leave the base as it is" to EditStyleCmd.
    UID fBasedOn;
    AttributeBossList fAttributes;
    // Read by EditStyleCmd alone; the commands that make nodes ignore it.
    AttributeBossList fCleared;
};

// The root node above `node` (the node itself for a root), or kInvalidUID.
UID RootOf(IDataBase* db, UID node)
{
    // Climbs the parent links. For a style in group G under root R, `node` goes from the style to
    // G to R, where the loop stops and R is returned.
    InterfacePtr<IStyleGroupHierarchy> at(db, node, IID_ISTYLEGROUPHIERARCHY);
    int32 guard = 0;
    // The guard ends the climb if the parent links form a loop: after 9999 steps `at` is still no
    // root node, and the result is kInvalidUID.
    while (at && at->GetNodeKind() != IStyleGroupHierarchy::kRootNode && ++guard < 10000) {
        const UID parent = at->GetParentUID();
        if (!parent.IsValid()) return kInvalidUID;
        node = parent;
        at = InterfacePtr<IStyleGroupHierarchy>(db, node, IID_ISTYLEGROUPHIERARCHY);
    }
    return at && at->GetNodeKind() == IStyleGroupHierarchy::kRootNode ? node : kInvalidUID;
}

bool ValidName(const PMString& name)
{
    // A separator inside a name would be read by FindByPath as the end of a path step, so a node
    // with such a name could never be found by its path.
    return !name.IsEmpty() && name.IndexOfWChar(kStyleGroupSeparator) < 0;
}

// Whether a child of `parent` other than `except` is named `name`.
bool NameTaken(const IStyleGroupHierarchy* parent, const PMString& name, UID except = kInvalidUID)
{
    // Styles and groups share one set of names under a parent, because the kind of the child is
    // not looked at. The same name under another parent does not count.
    for (int32 i = 0; i < parent->GetChildCount(); ++i) {
        // Lets a style that is being renamed be compared with its siblings but not with itself.
        if (parent->GetChildUID(i) == except) continue;
        InterfacePtr<IStyleGroupHierarchy> child(parent->QueryChild(i));
        if (child && child->GetName() == name) return true;
    }
    return false;
}

// A style of the manager whose root is `root`.
bool IsStyleOf(IDataBase* db, UID style, UID root)
{
    // Each manager has a root of its own, so comparing roots also keeps out styles of another
    // kind. A node that is linked to no root fails too, as RootOf then gives kInvalidUID.
    InterfacePtr<IStyleGroupHierarchy> node(db, style, IID_ISTYLEGROUPHIERARCHY);
    return node && node->GetNodeKind() == IStyleGroupHierarchy::kStyleNode && RootOf(db, style) == root;
}

// Where a new node of the manager goes: a group or the root of that manager.
InterfacePtr<IStyleGroupHierarchy> ParentFor(IDataBase* db, const IStyleGroupManager* manager, UID parent)
{
    const UID root = manager->GetRootHierarchyUID();
    // No parent given means the top level, directly under the root.
    if (!parent.IsValid()) parent = root;
    InterfacePtr<IStyleGroupHierarchy> node(db, parent, IID_ISTYLEGROUPHIERARCHY);
    // A style cannot hold children, and a group from the tree of another kind is refused. The
    // callers take the null result as failure.
    if (!node || node->GetNodeKind() == IStyleGroupHierarchy::kStyleNode || RootOf(db, parent) != root) return {};
    return node;
}

// Shared base of the commands here. They work on the document that the item list belongs to, so
// that list needs its database even for a command that makes something and does not look at the
// items.
class StyleCommand : public Command {
public:
    explicit StyleCommand(IPMUnknown* boss) : Command(boss) {}

protected:
    IDataBase* GetDataBase() const { return GetItemListReference().GetDataBase(); }
    InterfacePtr<IStyleGroupManager> QueryManager(IStyleInfo::StyleKind kind) const
    {
        return InterfacePtr<IStyleGroupManager>(StyleUtils::QueryStyleGroupManager(GetDataBase(), kind));
    }
};

class NewStyleCmd : public StyleCommand {
public:
    explicit NewStyleCmd(IPMUnknown* boss) : StyleCommand(boss) {}

protected:
    PMString CreateName() override { return FixedName("New Style"); }

    // Name, parent and base are all checked before NewUID, so a request refused for one of these
    // creates nothing in the database.
    void Do() override
    {
        InterfacePtr<IStyleCmdData> data(this, IID_ISTYLECMDDATA);
        IDataBase* db = GetDataBase();
        InterfacePtr<IStyleGroupManager> manager =
            data ? QueryManager(data->GetKind()) : InterfacePtr<IStyleGroupManager>();
        if (!manager || !ValidName(data->GetName())) return Fail();
        InterfacePtr<IStyleGroupHierarchy> parent = ParentFor(db, manager, data->GetParent());
        // A style made without a base hangs from the root style, so every style made here has a
        // base.
        const UID basedOn = data->GetBasedOn().IsValid() ? data->GetBasedOn() : manager->GetRootStyleUID();
        if (!parent || NameTaken(parent, data->GetName()) || !IsStyleOf(db, basedOn, manager->GetRootHierarchyUID()))
            return Fail();

        const UID style = db->NewUID(kStyleBoss);
        InterfacePtr<IStyleGroupHierarchy> node(db, style, IID_ISTYLEGROUPHIERARCHY);
        InterfacePtr<IStyleInfo> info(db, style, IID_ISTYLEINFO);
        InterfacePtr<ITextAttributes> attributes(db, style, IID_ITEXTATTRIBUTES);
        if (!node || !info || !attributes) return Fail();
        // A new node starts out as kGroupNode. Without this its GetName would return the node's
        // own empty name instead of the one in IStyleInfo, and searches for styles would pass it
        // over.
        node->SetNodeKind(IStyleGroupHierarchy::kStyleNode);
        info->SetName(data->GetName());
        info->SetStyleKind(data->GetKind());
        info->SetBasedOn(basedOn);
        attributes->ApplyAttributes(data->GetAttributes());
        // Linked in last, when kind, name, base and attributes are set. AddChild also sets the
        // parent link of the new node, which RootOf needs.
        parent->AddChild(style);
        // The item list now holds the new style; this is how the caller learns its UID.
        SetItemList(UIDList(UIDRef(db, style)));
    }
};

class NewStyleGroupCmd : public StyleCommand {
public:
    explicit NewStyleGroupCmd(IPMUnknown* boss) : StyleCommand(boss) {}

protected:
    PMString CreateName() override { return FixedName("New Style Group"); }

    // Follows the same steps as NewStyleCmd, but a group has neither base nor attributes, so those
    // parts of the data are ignored. The kind serves only to pick the manager.
    void Do() override
    {
        InterfacePtr<IStyleCmdData> data(this, IID_ISTYLECMDDATA);
        IDataBase* db = GetDataBase();
        InterfacePtr<IStyleGroupManager> manager =
            data ? QueryManager(data->GetKind()) : InterfacePtr<IStyleGroupManager>();
        if (!manager || !ValidName(data->GetName())) return Fail();
        InterfacePtr<IStyleGroupHierarchy> parent = ParentFor(db, manager, data->GetParent());
        if (!parent || NameTaken(parent, data->GetName())) return Fail();

        const UID group = db->NewUID(kStyleGroupBoss);
        InterfacePtr<IStyleGroupHierarchy> node(db, group, IID_ISTYLEGROUPHIERARCHY);
        if (!node) return Fail();
        node->SetNodeKind(IStyleGroupHierarchy::kGroupNode);
        // A group has no IStyleInfo, so its name is kept in the node itself.
        node->SetName(data->GetName());
        parent->AddChild(group);
        SetItemList(UIDList(UIDRef(db, group)));
    }
};

class EditStyleCmd : public StyleCommand {
public:
    explicit EditStyleCmd(IPMUnknown* boss) : StyleCommand(boss) {}

protected:
    PMString CreateName() override { return FixedName("Edit Style"); }

    // Changes just what the data asks for: an empty name or an invalid base leaves the present
    // one. The kind is taken from the style, not from the data, and so cannot be changed here.
    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<IStyleCmdData> data(this, IID_ISTYLECMDDATA);
        IDataBase* db = items.GetDataBase();
        // Name and base apply to a single style, so the list must hold exactly one item.
        if (!data || items.Length() != 1) return Fail();
        const UID style = items[0];
        InterfacePtr<IStyleInfo> info(db, style, IID_ISTYLEINFO);
        InterfacePtr<IStyleGroupManager> manager =
            info ? QueryManager(info->GetStyleKind()) : InterfacePtr<IStyleGroupManager>();
        InterfacePtr<ITextAttributes> attributes(db, style, IID_ITEXTATTRIBUTES);
        if (!manager || !attributes || !IsStyleOf(db, style, manager->GetRootHierarchyUID())) return Fail();
        // The root style keeps its name and stays without a base, but its attributes may be edited
        // like those of other styles.
        const bool isRoot = style == manager->GetRootStyleUID();

        if (!data->GetName().IsEmpty() && data->GetName() != info->GetName()) {
            InterfacePtr<IStyleGroupHierarchy> node(db, style, IID_ISTYLEGROUPHIERARCHY);
            InterfacePtr<IStyleGroupHierarchy> parent(node ? node->QueryParent() : nullptr);
            if (isRoot || !ValidName(data->GetName()) || !parent || NameTaken(parent, data->GetName(), style))
                return Fail();
            info->SetName(data->GetName());
        }
        // As an invalid UID means no change, this command cannot take the base away; a style can
        // only be moved to another base.
        if (data->GetBasedOn().IsValid() && data->GetBasedOn() != info->GetBasedOn()) {
            // Keeps the based-on links free of loops. If B is based on A, basing A on B is
            // refused, because A is found in the chain of B.
            if (isRoot || !IsStyleOf(db, data->GetBasedOn(), manager->GetRootHierarchyUID()) ||
                StyleUtils::GetBasedOnChain(UIDRef(db, data->GetBasedOn())).Location(style) >= 0)
                return Fail();
            info->SetBasedOn(data->GetBasedOn());
        }
        // Clearing comes second, so it works on a list that already contains the attributes
        // applied here.
        attributes->ApplyAttributes(data->GetAttributes());
        attributes->ClearAttributes(data->GetCleared());
    }
};

}  // namespace

// These classes have no ReadWrite and take the plain registration. The implementation IDs are the
// ones that StyleResources.cpp puts on the command classes.
REGISTER_HOST_IMPLEMENTATION(StyleCmdData, kStyleCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(NewStyleCmd, kNewStyleCmdImpl)
REGISTER_HOST_IMPLEMENTATION(NewStyleGroupCmd, kNewStyleGroupCmdImpl)
REGISTER_HOST_IMPLEMENTATION(EditStyleCmd, kEditStyleCmdImpl)
