/*
 * Gathers what the attributes of a text refer to, styles, font families and swatches, so that the
 * text can be placed in another database. If the target has a document workspace, counterparts are
 * looked up there by name or path and made when absent, and fReferences receives the pairs of old
 * and new UID for fonts and swatches. Otherwise the source's own UIDs are collected in fCarried.
 * AddStory feeds the runs of both strands to AddAttributes, which picks one of the two ways.
 * fKnown and fStylesUnderWay last across calls, so repeated references are not worked out again.
 */
#include "TextReferenceCopier.h"

#include "StyleRefs.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"
#include "text/FontUtils.h"
#include "text/IAttributeStrand.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttrUID.h"
#include "text/ITextAttributes.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

namespace {

// The style a reference names: by its UID where that is a style of the database (a snippet has
// no style managers to find one by path), else as the text finds it.
UID ReferencedStyle(IDataBase* db, ClassID cls, const IPMUnknown* reference)
{
    InterfacePtr<ITextAttrUID> value(reference, IID_ITEXTATTRUID);
    const UID style = value ? value->Get() : kInvalidUID;
    // The UID must exist and also be a style: an object of another type has no IStyleInfo and
    // falls through to the lookup below.
    if (style.IsValid() && db->IsValidUID(style) && InterfacePtr<IStyleInfo>(db, style, IID_ISTYLEINFO)) return style;
    return StyleRefs::Resolve(
        db, cls == kTextAttrParaStyleBoss ? IStyleInfo::kParagraphStyle : IStyleInfo::kCharacterStyle, reference);
}

// Font families are told by their class, swatches by their interface. Anything else is not carried
// by Carry.
bool IsNamedObject(IDataBase* db, UID object)
{
    if (!db->IsValidUID(object)) return false;
    return db->GetClass(object) == kFontFamilyBoss || InterfacePtr<ISwatch>(db, object, IID_ISWATCH);
}

}  // namespace

// fByName is settled here once and decides in AddAttributes between finding counterparts and
// carrying objects along.
TextReferenceCopier::TextReferenceCopier(IDataBase* source, IDataBase* target)
    : fSource(source), fTarget(target), fByName(StyleUtils::GetDocWorkspace(target).GetDataBase() != nullptr)
{
}

void TextReferenceCopier::AddStory(UID story)
{
    InterfacePtr<ITextModel> text(fSource, story, IID_ITEXTMODEL);
    if (!text) return;
    for (const ClassID strandClass : {kCharAttrStrandBoss, kParaAttrStrandBoss}) {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(text->QueryStrand(strandClass, IID_IATTRIBUTESTRAND)));
        // Goes run by run, not character by character: with runs of 4 and 6 in a strand of length
        // 10, position takes the values 0, 4 and 10, and the loop ends.
        for (int32 position = 0; strand && position < strand->GetLength();) {
            int32 length = 0;
            const AttributeBossList* overrides = strand->PeekLocalOverrides(position, &length);
            // A run without length would leave position where it is and the loop would never end.
            if (length <= 0) break;
            // A run without overrides adds nothing, but its length still counts for the next
            // position.
            if (overrides) AddAttributes(*overrides);
            position += length;
        }
    }
}

void TextReferenceCopier::AddAttributes(const AttributeBossList& attributes)
{
    for (int32 n = 0; n < attributes.CountBosses(); ++n) {
        const ClassID cls = attributes.GetClassN(n);
        InterfacePtr<IPMUnknown> attribute(attributes.QueryBossN(n, IID_IBOSS));
        if (cls == kTextAttrParaStyleBoss || cls == kTextAttrCharStyleBoss) {
            // A reference finds its style again by its path: the target needs one there.
            const UID style = ReferencedStyle(fSource, cls, attribute.get());
            // When source and target are the same database, the style is already in place and
            // neither branch does anything.
            if (!fByName)
                CarryStyle(style);
            else if (fSource != fTarget)
                CounterpartStyle(style);
            continue;
        }
        InterfacePtr<ITextAttrUID> value(attribute, IID_ITEXTATTRUID);
        // Attributes that hold no UID, or an invalid one, name no object and need nothing.
        if (!value || !value->Get().IsValid()) continue;
        if (!fByName) {
            Carry(value->Get());
        } else if (const UID counterpart = Counterpart(value->Get()); counterpart.IsValid()) {
            // The pair is added for each attribute met, so an object used in two runs appears
            // twice; fKnown only spares the second lookup.
            fReferences.emplace_back(value->Get(), counterpart);
        }
    }
}

// Finds the target's object for a font family or swatch of the source, making it if needed, so a
// call can change the target. kInvalidUID means there is none.
UID TextReferenceCopier::Counterpart(UID object)
{
    // Failures are remembered too: an object stored with kInvalidUID is not tried a second time.
    if (const auto known = fKnown.find(object); known != fKnown.end()) return known->second;
    UID counterpart = kInvalidUID;
    if (!fSource->IsValidUID(object)) return counterpart;
    if (fSource == fTarget) {
        const ClassID cls = fSource->GetClass(object);
        InterfacePtr<ISwatch> swatch(fSource, object, IID_ISWATCH);
        // Within one database a font or swatch is its own counterpart. Other objects stay without
        // one.
        if (cls == kFontFamilyBoss || swatch) counterpart = object;
    } else if (fSource->GetClass(object) == kFontFamilyBoss) {
        counterpart = FontUtils::GetOrAddFontFamily(fTarget, FontUtils::GetFontFamilyName(fSource, object));
    } else if (InterfacePtr<ISwatch> swatch(fSource, object, IID_ISWATCH); swatch) {
        InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(fTarget));
        // Only the name is compared: a swatch of the same name in the target is used even if its
        // colour differs.
        counterpart = swatches ? swatches->FindSwatch(swatch->GetName()) : kInvalidUID;
        if (!counterpart.IsValid() && swatches) {
            InterfacePtr<ICommand> make(
                SwatchUtils::CreateNewSwatchCmd(fTarget, swatch->GetName(), swatch->GetColor()));
            const UIDList* made = make && CmdUtils::ProcessCommand(make) == kSuccess ? make->GetItemList() : nullptr;
            // The new swatch is read from the command's item list, which is looked at only after
            // the command has succeeded.
            counterpart = made && made->Length() > 0 ? made->At(0) : kInvalidUID;
        }
    }
    fKnown[object] = counterpart;
    return counterpart;
}

// Returns the target's style for one of the source, making it together with its groups, its
// based-on chain and the objects it names.
UID TextReferenceCopier::CounterpartStyle(UID style)
{
    InterfacePtr<IStyleInfo> info(fSource, style, IID_ISTYLEINFO);
    InterfacePtr<IStyleGroupHierarchy> node(fSource, style, IID_ISTYLEGROUPHIERARCHY);
    if (!info || !node) return kInvalidUID;
    InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleGroupManager(fTarget, info->GetStyleKind()));
    if (!styles) return kInvalidUID;
    // The root style ("no style") is every document's.
    if (!info->GetBasedOn().IsValid()) return styles->GetRootStyleUID();
    // A style already at this path is taken as it is; its attributes are not compared with the
    // source's.
    if (const UID found = styles->FindByName(node->GetFullPath()); found.IsValid()) return found;
    // Stops endless recursion when styles are based on each other in a ring. With A on B and B on
    // A, the inner call for A returns kInvalidUID, B is made without a based-on style, and then A
    // is made on B. The entry is never removed, so a style that could not be made is not tried
    // again either.
    if (!fStylesUnderWay.insert(style).second) return kInvalidUID;
    // A style in a group of styles is made in a group of the same path, so that its path finds it.
    UID group = kInvalidUID;
    // False means that the group could not be had. True with an invalid group means that the style
    // belongs at the top level.
    if (!CounterpartGroup(node->GetParentUID(), info->GetStyleKind(), group)) return kInvalidUID;
    // The based-on style comes first, since its UID must be known when this style is created.
    const UID basedOn = CounterpartStyle(info->GetBasedOn());
    InterfacePtr<ITextAttributes> defined(fSource, style, IID_ITEXTATTRIBUTES);
    const AttributeBossList attributes = defined ? Remapped(defined->GetAttributes()) : AttributeBossList();
    // A style based on the root is created with kInvalidUID as its based-on style, and so is one
    // whose based-on style could not be made.
    return StyleUtils::CreateStyle(fTarget, info->GetStyleKind(), info->GetName(), group,
                                   basedOn == styles->GetRootStyleUID() ? kInvalidUID : basedOn, &attributes);
}

// Works from the outside in: for a group Notes inside Lists it first finds or makes Lists, then
// looks for Notes within it. The result tells success; `counterpart` may be invalid even then, for
// the top level.
bool TextReferenceCopier::CounterpartGroup(UID group, IStyleInfo::StyleKind kind, UID& counterpart)
{
    counterpart = kInvalidUID;
    // A snippet holds the styles it carries without the root of their tree.
    InterfacePtr<IStyleGroupHierarchy> node(fSource->IsValidUID(group) ? fSource : nullptr, group,
                                            IID_ISTYLEGROUPHIERARCHY);
    if (!node || node->GetNodeKind() == IStyleGroupHierarchy::kRootNode) return true;
    // A parent that is neither root nor group cannot be rebuilt as a group.
    if (node->GetNodeKind() != IStyleGroupHierarchy::kGroupNode) return false;
    UID parent = kInvalidUID;
    if (!CounterpartGroup(node->GetParentUID(), kind, parent)) return false;
    InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleGroupManager(fTarget, kind));
    // The search starts at the root of the target's tree, or in the parent group just found.
    InterfacePtr<IStyleGroupHierarchy> within(parent.IsValid() || !styles ? nullptr : styles->QueryRootHierarchy());
    if (parent.IsValid()) within = InterfacePtr<IStyleGroupHierarchy>(fTarget, parent, IID_ISTYLEGROUPHIERARCHY);
    if (!within) return false;
    const UID found = within->FindByPath(node->GetName());
    // The name may belong to a style, so the kind is checked before the node is used as a group.
    if (InterfacePtr<IStyleGroupHierarchy> existing(fTarget, found, IID_ISTYLEGROUPHIERARCHY);
        existing && existing->GetNodeKind() == IStyleGroupHierarchy::kGroupNode) {
        counterpart = found;
        return true;
    }
    counterpart = StyleUtils::CreateStyleGroup(fTarget, kind, node->GetName(), parent);
    return counterpart.IsValid();
}

// Copies a style's attributes for use in the target, with the UIDs in them replaced. The source's
// attributes are left unchanged.
AttributeBossList TextReferenceCopier::Remapped(const AttributeBossList& attributes)
{
    AttributeBossList remapped;
    for (int32 n = 0; n < attributes.CountBosses(); ++n) {
        InterfacePtr<IPMUnknown> attribute(attributes.QueryBossN(n, IID_IBOSS));
        InterfacePtr<ITextAttrUID> value(attribute, IID_ITEXTATTRUID);
        if (!value || !value->Get().IsValid()) {
            // Without a UID there is nothing to translate, so the attribute is used as it stands.
            remapped.ApplyAttribute(attribute.get());
            continue;
        }
        // The style's own attribute names the source's object: its copy names the target's.
        const UID counterpart = Counterpart(value->Get());
        // Left out altogether, since its UID would mean nothing, or another object, in the target.
        if (!counterpart.IsValid()) continue;
        InterfacePtr<IPMUnknown> copy(AttributeBossList::CopyAttribute(attribute.get()));
        InterfacePtr<ITextAttrUID> copied(copy, IID_ITEXTATTRUID);
        if (!copied) continue;
        // Set on the copy: the original still belongs to the style in the source.
        copied->Set(counterpart);
        remapped.ApplyAttribute(copy.get());
    }
    return remapped;
}

void TextReferenceCopier::Carry(UID object)
{
    // fKnown serves here as the list of what has been seen, so a font used by many runs is carried
    // once.
    if (!IsNamedObject(fSource, object) || fKnown.count(object)) return;
    fKnown[object] = object;
    fCarried.push_back(object);
}

void TextReferenceCopier::CarryStyle(UID style)
{
    // The style with its based-on chain down to the root style, and what each one names.
    const UIDList chain = StyleUtils::GetBasedOnChain(UIDRef(fSource, style));
    for (int32 i = 0; i < chain.Length(); ++i) {
        const UID link = chain[i];
        // Goes on instead of stopping, so the rest of the chain is still checked link by link.
        if (!fStylesUnderWay.insert(link).second) continue;
        fCarried.push_back(link);
        // The groups it is in go too, for its path to find it where it is placed.
        InterfacePtr<IStyleGroupHierarchy> node(fSource, link, IID_ISTYLEGROUPHIERARCHY);
        InterfacePtr<IStyleGroupHierarchy> group(node ? node->QueryParent() : nullptr);
        while (group && group->GetNodeKind() == IStyleGroupHierarchy::kGroupNode) {
            const UID uid = ::GetUID(group.get());
            // Groups share the set with the styles. Once a group is in it, its outer groups were
            // added in the same walk, so the climb can stop.
            if (!fStylesUnderWay.insert(uid).second) break;
            fCarried.push_back(uid);
            group = InterfacePtr<IStyleGroupHierarchy>(group->QueryParent());
        }
        InterfacePtr<ITextAttributes> defined(fSource, link, IID_ITEXTATTRIBUTES);
        const AttributeBossList attributes = defined ? defined->GetAttributes() : AttributeBossList();
        // Carry itself drops whatever is not a font family or swatch, so every UID may be offered
        // to it.
        for (int32 n = 0; n < attributes.CountBosses(); ++n)
            if (InterfacePtr<ITextAttrUID> value(
                    static_cast<ITextAttrUID*>(attributes.QueryBossN(n, IID_ITEXTATTRUID)));
                value)
                Carry(value->Get());
    }
}
