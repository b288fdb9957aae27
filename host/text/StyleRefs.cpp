/*
 * Makes the attributes that tie text to a style, and finds the style again from them.
 * MakeReference writes the UID and the path into one attribute; Resolve tries the UID, then the
 * path, then falls back to the root style. StyleAt fetches the reference of a text position and
 * leaves the rest to Resolve. The report class at the end tells the text system how such an
 * attribute behaves, and IsFormatting depends on its answer.
 */
#include "StyleRefs.h"

#include "text/IAttrReport.h"
#include "text/IAttributeStrand.h"
#include "text/IStyleGroupHierarchy.h"
#include "text/IStyleGroupManager.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttrUID.h"
#include "text/StyleUtils.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"

namespace StyleRefs {

// Only paragraph styles have a class to themselves here; each other kind is given the character
// class.
ClassID AttributeClassFor(IStyleInfo::StyleKind kind)
{
    return kind == IStyleInfo::kParagraphStyle ? kTextAttrParaStyleBoss : kTextAttrCharStyleBoss;
}

InterfacePtr<IPMUnknown> MakeReference(IDataBase* db, UID style)
{
    InterfacePtr<IStyleInfo> info(db, style, IID_ISTYLEINFO);
    InterfacePtr<IStyleGroupHierarchy> node(db, style, IID_ISTYLEGROUPHIERARCHY);
    // A group has a hierarchy node but no IStyleInfo, so no reference to a group can be made.
    if (!info || !node) return {};
    InterfacePtr<ITextAttrUID> value(
        static_cast<ITextAttrUID*>(CreateObject(AttributeClassFor(info->GetStyleKind()), IID_ITEXTATTRUID)));
    InterfacePtr<ITextAttrString> path(value, IID_ITEXTATTRSTRING);
    if (!value || !path) return {};
    value->Set(style);
    // The path as it is now. A later rename does not reach it, which does no harm as long as the
    // UID still leads to the style.
    path->Set(node->GetFullPath());
    return InterfacePtr<IPMUnknown>(value, IID_IBOSS);
}

UID Resolve(IDataBase* db, IStyleInfo::StyleKind kind, const IPMUnknown* reference)
{
    InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleGroupManager(db, kind));
    if (!manager) return kInvalidUID;
    InterfacePtr<ITextAttrUID> value(reference, IID_ITEXTATTRUID);
    InterfacePtr<ITextAttrString> path(reference, IID_ITEXTATTRSTRING);
    // Also the way for a null reference, that is, for text that names no style.
    if (!value) return manager->GetRootStyleUID();
    const UID style = value->Get();
    InterfacePtr<IStyleInfo> info(db, style.IsValid() && db->IsValidUID(style) ? style : kInvalidUID, IID_ISTYLEINFO);
    // The kind has to match as well: in another document the same UID may belong to some other
    // object, or to a style of another kind. The path is then tried instead.
    if (info && info->GetStyleKind() == kind) return style;
    const UID byPath = path ? manager->FindByName(path->Get()) : kInvalidUID;
    return byPath.IsValid() ? byPath : manager->GetRootStyleUID();
}

UID StyleAt(IDataBase* db, IStyleInfo::StyleKind kind, const IAttributeStrand* strand, int32 position)
{
    // Without a strand the reference is null, and Resolve answers with the root style.
    InterfacePtr<IPMUnknown> reference(
        strand ? strand->QueryAttributeByClass(position, 1, AttributeClassFor(kind), IID_IBOSS) : nullptr);
    return Resolve(db, kind, reference);
}

bool IsFormatting(const IPMUnknown* attribute)
{
    InterfacePtr<IAttrReport> report(attribute, IID_IATTRREPORT);
    return report && report->CanBeInStyle();
}

}  // namespace StyleRefs

namespace {

// A reference is structure, not formatting: it never sits in a style, and typed text
// continues the style of the text before it.
class StyleRefAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit StyleRefAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}
    // One class serves both kinds of reference, and the class of the object tells them apart.
    bool16 IsParagraphAttribute() const override { return ::GetClass(this) == kTextAttrParaStyleBoss ? kTrue : kFalse; }
    bool16 LastsThroughStyleChange() const override { return kFalse; }
    bool16 AutomaticContinuation() const override { return kTrue; }
    // This answer makes IsFormatting false for references, so clearing overrides does not take the
    // style away from the text.
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kTrue; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
    void AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const override
    {
        InterfacePtr<ITextAttrString> path(this, IID_ITEXTATTRSTRING);
        if (!description || !path) return;
        description->Append(IsParagraphAttribute() ? "paragraph style " : "character style ");
        description->Append(StyleUtils::ToUIPath(path->Get()));
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(StyleRefAttrReport, kStyleRefAttrReportImpl)
