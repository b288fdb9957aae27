/*
 * Builds commands that create or edit styles and style groups, and works out which styles and
 * attribute values apply at a text position. New styles and groups are aimed at the document's
 * workspace, edits at the style itself; the Create...Cmd functions return the command unprocessed,
 * while CreateStyle and CreateStyleGroup process it and return a UID. Formatting is resolved in
 * layers, from the bottom: paragraph style, paragraph overrides, character style, character
 * overrides, with each style resolved over the styles it is based on. GetEffectiveAttributes
 * applies the layers upwards and QueryEffectiveAttribute searches them downwards, so a change of
 * order in one must be made in the other.
 */
#include "text/StyleUtils.h"

#include "AttributeStrand.h"
#include "StyleRefs.h"
#include "TextModel.h"
#include "text/IStyleCmdData.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextAttributes.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

// The caller owns the returned command. Early returns drop it through the InterfacePtr, and
// forget() hands the reference over on success.
ICommand* CreateStyleCmd(ClassID cls, const UIDRef& target, IStyleInfo::StyleKind kind, const PMString& name,
                         UID parent, UID basedOn)
{
    if (!target.GetDataBase()) return nullptr;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    InterfacePtr<IStyleCmdData> data(command, IID_ISTYLECMDDATA);
    if (!data) return nullptr;
    data->Set(kind, name, parent, basedOn);
    // The target is the workspace for a new style or group and the style itself for an edit.
    command->SetItemList(UIDList(target));
    return command.forget();
}

// Takes over the caller's reference to the command and accepts null. The result is read from the
// item list after processing, so it relies on the command leaving the new item there; a list of
// any length but one counts as failure.
UID ProcessForItem(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return kInvalidUID;
    const UIDList* items = command->GetItemList();
    return items && items->Length() == 1 ? (*items)[0] : kInvalidUID;
}

}  // namespace

namespace StyleUtils {

UIDRef GetDocWorkspace(IDataBase* db)
{
    // The null test guards GetRootUID; a database whose root is no document ends in gNull as well.
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    return document ? document->GetDocWorkSpace() : UIDRef::gNull;
}

// The caller must release the returned manager. Each style kind has its own manager interface on
// the workspace.
IStyleGroupManager* QueryStyleGroupManager(IDataBase* db, IStyleInfo::StyleKind kind)
{
    const UIDRef workspace = GetDocWorkspace(db);
    if (!workspace.GetDataBase() || !workspace.GetUID().IsValid()) return nullptr;
    // The last branch takes every kind not named before it, so a new kind would get the cell style
    // manager until it has a branch of its own.
    const PMIID iid = kind == IStyleInfo::kParagraphStyle ? IID_IPARASTYLEGROUPMANAGER
                      : kind == IStyleInfo::kCharacterStyle ? IID_ICHARSTYLEGROUPMANAGER
                      : kind == IStyleInfo::kTableStyle     ? IID_ITABLESTYLEGROUPMANAGER
                                                            : IID_ICELLSTYLEGROUPMANAGER;
    return static_cast<IStyleGroupManager*>(InstantiateInterface(db, workspace.GetUID(), iid));
}

ICommand* CreateNewStyleCmd(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID parentGroup,
                            UID basedOn, const AttributeBossList* attributes)
{
    InterfacePtr<ICommand> command(
        CreateStyleCmd(kNewStyleCmdBoss, GetDocWorkspace(db), kind, name, parentGroup, basedOn));
    // A null command gives a null data pointer, so the one test below covers both a command that
    // was not made and one without style data.
    InterfacePtr<IStyleCmdData> data(command, IID_ISTYLECMDDATA);
    if (!data) return nullptr;
    // With null attributes the setter is not called at all, which is not the same as setting an
    // empty list.
    if (attributes) data->SetAttributes(*attributes);
    return command.forget();
}

ICommand* CreateNewStyleGroupCmd(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID parentGroup)
{
    // A group is based on nothing, hence the invalid UID in the last place.
    return CreateStyleCmd(kNewStyleGroupCmdBoss, GetDocWorkspace(db), kind, name, parentGroup, kInvalidUID);
}

// The kind is read from the style, so a caller cannot pass one that disagrees with it. The parent
// goes in as kInvalidUID. Null for either list skips its setter.
ICommand* CreateEditStyleCmd(const UIDRef& style, const PMString& name, UID basedOn,
                             const AttributeBossList* attributes, const AttributeBossList* cleared)
{
    InterfacePtr<IStyleInfo> info(style, IID_ISTYLEINFO);
    if (!info) return nullptr;
    InterfacePtr<ICommand> command(
        CreateStyleCmd(kEditStyleCmdBoss, style, info->GetStyleKind(), name, kInvalidUID, basedOn));
    InterfacePtr<IStyleCmdData> data(command, IID_ISTYLECMDDATA);
    if (!data) return nullptr;
    if (attributes) data->SetAttributes(*attributes);
    if (cleared) data->SetCleared(*cleared);
    return command.forget();
}

// Returns kInvalidUID when the command cannot be built, when it fails, or when it does not leave
// exactly one item.
UID CreateStyle(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID parentGroup, UID basedOn,
                const AttributeBossList* attributes)
{
    return ProcessForItem(CreateNewStyleCmd(db, kind, name, parentGroup, basedOn, attributes));
}

UID CreateStyleGroup(IDataBase* db, IStyleInfo::StyleKind kind, const PMString& name, UID parentGroup)
{
    return ProcessForItem(CreateNewStyleGroupCmd(db, kind, name, parentGroup));
}

// The chain starts with the style itself and ends with its most distant base.
// GetResolvedAttributes walks it backwards and QueryEffectiveAttribute forwards, so both depend on
// this order.
UIDList GetBasedOnChain(const UIDRef& style)
{
    IDataBase* db = style.GetDataBase();
    UIDList chain(db);
    // The Location test ends the walk on a loop: if A is based on B and B on A, the chain is A, B
    // and the second A stops it.
    for (UID at = style.GetUID(); at.IsValid() && chain.Location(at) < 0;) {
        InterfacePtr<IStyleInfo> info(db, at, IID_ISTYLEINFO);
        // A UID that is no style ends the chain and is left out of it.
        if (!info) break;
        chain.Append(at);
        at = info->GetBasedOn();
    }
    return chain;
}

AttributeBossList GetResolvedAttributes(const UIDRef& style)
{
    const UIDList chain = GetBasedOnChain(style);
    AttributeBossList resolved;
    // The most distant base goes first so that nearer styles win. With a base of 10 pt in some
    // font and a derived style of 12 pt, the result is 12 pt in the base's font.
    for (int32 i = chain.Length() - 1; i >= 0; --i) {
        InterfacePtr<ITextAttributes> attributes(chain.GetRef(i), IID_ITEXTATTRIBUTES);
        if (attributes) resolved.ApplyAttributes(&attributes->GetAttributes());
    }
    return resolved;
}

// A null story becomes a null strand, and the position is not checked here; both are left to
// StyleAt.
UID GetParagraphStyle(const ITextModel* story, int32 position)
{
    InterfacePtr<IAttributeStrand> strand(
        story ? static_cast<IAttributeStrand*>(story->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND))
              : nullptr);
    return StyleRefs::StyleAt(::GetDataBase(story), IStyleInfo::kParagraphStyle, strand, position);
}

UID GetCharacterStyle(const ITextModel* story, int32 position)
{
    InterfacePtr<IAttributeStrand> strand(
        story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
              : nullptr);
    return StyleRefs::StyleAt(::GetDataBase(story), IStyleInfo::kCharacterStyle, strand, position);
}

AttributeBossList GetEffectiveAttributes(const ITextModel* story, int32 position)
{
    AttributeBossList effective;
    // The position must lie on a character: a story of length 5 accepts 0 to 4, and anything else
    // gives an empty list.
    if (!story || position < 0 || position >= story->TotalLength()) return effective;
    IDataBase* db = ::GetDataBase(story);
    const auto addOverrides = [&](ClassID strandClass) {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(story->QueryStrand(strandClass, IID_IATTRIBUTESTRAND)));
        boost::shared_ptr<AttributeBossList> overrides = strand ? strand->GetLocalOverrides(position) : nullptr;
        if (!overrides) return;
        // The run's list also carries the references to its styles. They are not formatting, so
        // they are taken out before the list is applied. Clearing in place relies on
        // GetLocalOverrides handing out a copy.
        overrides->ClearOverride(kTextAttrParaStyleBoss);
        overrides->ClearOverride(kTextAttrCharStyleBoss);
        effective.ApplyAttributes(overrides.get());
    };
    // Later layers replace earlier ones. With 10 pt in the paragraph style, 11 pt as a paragraph
    // override and 14 pt in the character style, the result is 14 pt.
    const AttributeBossList paragraph = GetResolvedAttributes(UIDRef(db, GetParagraphStyle(story, position)));
    effective.ApplyAttributes(&paragraph);
    addOverrides(kParaAttrStrandBoss);
    const AttributeBossList character = GetResolvedAttributes(UIDRef(db, GetCharacterStyle(story, position)));
    effective.ApplyAttributes(&character);
    addOverrides(kCharAttrStrandBoss);
    return effective;
}

IPMUnknown* QueryEffectiveAttribute(const ITextModel* story, int32 position, ClassID cls, PMIID iid)
{
    // The two style classes must take the full route, since a direct read of the run would find
    // the very references that GetEffectiveAttributes removes. Bad positions go the same way and
    // are answered from an empty list.
    if (cls == kTextAttrParaStyleBoss || cls == kTextAttrCharStyleBoss || !story || position < 0 ||
        position >= story->TotalLength())
        return GetEffectiveAttributes(story, position).QueryByClassID(cls, iid);
    // The first of the layers that holds the class, from the one applied last: the same
    // answer as the whole effective list, without building it for every question.
    IDataBase* db = ::GetDataBase(story);
    const auto fromOverrides = [&](ClassID strandClass) -> IPMUnknown* {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(story->QueryStrand(strandClass, IID_IATTRIBUTESTRAND)));
        // Read from the run itself: copying the run's whole list for one class is what made
        // measuring a story cost more than composing it.
        return strand ? strand->QueryAttributeByClass(position, 1, cls, iid) : nullptr;
    };
    // A style's own attribute, else the nearest style it is based on that has one.
    const auto fromStyle = [&](UID style) -> IPMUnknown* {
        const UIDList chain = GetBasedOnChain(UIDRef(db, style));
        for (int32 i = 0; i < chain.Length(); ++i) {
            InterfacePtr<ITextAttributes> attributes(chain.GetRef(i), IID_ITEXTATTRIBUTES);
            if (IPMUnknown* found = attributes ? attributes->GetAttributes().QueryByClassID(cls, iid) : nullptr)
                return found;
        }
        return nullptr;
    };
    // A found attribute is returned at once with its reference, which the caller must release.
    if (IPMUnknown* found = fromOverrides(kCharAttrStrandBoss)) return found;
    if (IPMUnknown* found = fromStyle(GetCharacterStyle(story, position))) return found;
    if (IPMUnknown* found = fromOverrides(kParaAttrStrandBoss)) return found;
    return fromStyle(GetParagraphStyle(story, position));
}

// Every colon is taken as a group separator, so "Group:Body" becomes two path steps. ToUIPath is
// the reverse.
PMString ToHostPath(const PMString& uiPath)
{
    PMString path = uiPath;
    std::replace(path.Units().begin(), path.Units().end(), u':', static_cast<char16_t>(kStyleGroupSeparator));
    return path;
}

PMString ToUIPath(const PMString& hostPath)
{
    PMString path = hostPath;
    std::replace(path.Units().begin(), path.Units().end(), static_cast<char16_t>(kStyleGroupSeparator), u':');
    return path;
}

}  // namespace StyleUtils
