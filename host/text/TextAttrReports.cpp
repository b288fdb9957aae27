// The reports of the host's own character attributes.

#include "text/IAttrReport.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttrUID.h"

#include "UnknownTextAttr.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <cstdio>

namespace {

// A character attribute that shapes the text: kept through style changes, typed text
// continues it, allowed in styles.
class CharAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit CharAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}
    // The reports below inherit these answers and override only what differs. This one makes
    // QueryApplyAttributeCmd choose the character strand.
    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kFalse; }
    bool16 AutomaticContinuation() const override { return kTrue; }
    bool16 CanBeInStyle() const override { return kTrue; }
    // The default is the costly answer; a report may turn it off only if its attribute cannot move
    // any text.
    bool16 RequiresRecomposition() const override { return kTrue; }
    // Neither pointer is touched, and no report here overrides this, so these attributes hand
    // nothing to composition through it.
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
};

class ColorAttrReport : public CharAttrReport {
public:
    using CharAttrReport::CharAttrReport;
    // A fill colour changes how glyphs are painted, not where they stand.
    bool16 RequiresRecomposition() const override { return kFalse; }
    // The text is added to what the description already holds. A null description or an attribute
    // without its value interface adds nothing, as in the other reports.
    void AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const override
    {
        InterfacePtr<ITextAttrUID> value(this, IID_ITEXTATTRUID);
        if (!description || !value) return;
        description->Append("fill colour UID ");
        // This is the bare number, so a value of 57 reads "fill colour UID 57"; the colour is not
        // looked up, and the database argument stays unused.
        description->AppendNumber(static_cast<int32>(value->Get().Get()));
    }
};

// Keeps the inherited request for recomposition, since a new size changes widths and line heights.
class PointSizeAttrReport : public CharAttrReport {
public:
    using CharAttrReport::CharAttrReport;
    void AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const override
    {
        InterfacePtr<ITextAttrRealNumber> value(this, IID_ITEXTATTRREALNUMBER);
        if (!description || !value) return;
        description->AppendNumber(value->Get().GetValue(), 3);
        description->Append(" pt");
    }
};

// Composition ignores kerning (host.md): the value is kept and shown, nothing moves.
class PairKernAttrReport : public CharAttrReport {
public:
    using CharAttrReport::CharAttrReport;
    bool16 RequiresRecomposition() const override { return kFalse; }
    void AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const override
    {
        InterfacePtr<ITextAttrRealNumber> value(this, IID_ITEXTATTRREALNUMBER);
        if (!description || !value) return;
        // The label comes first and no unit follows, unlike the point size.
        description->Append("pair kern ");
        description->AppendNumber(value->Get().GetValue(), 3);
    }
};

// Also keeps the inherited request for recomposition, because another font style can have other
// glyph widths.
class FontStyleAttrReport : public CharAttrReport {
public:
    using CharAttrReport::CharAttrReport;
    void AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const override
    {
        InterfacePtr<ITextAttrString> value(this, IID_ITEXTATTRSTRING);
        if (!description || !value) return;
        description->Append("font style ");
        description->Append(value->Get());
    }
};

// The stand-in changes nothing in composition: nobody here knows what it meant.
class UnknownAttrReport : public CharAttrReport {
public:
    using CharAttrReport::CharAttrReport;
    // These answers hold the attribute to the text it was found on: a style change leaves it
    // there, typed text does not pick it up, and no style can take it in.
    bool16 LastsThroughStyleChange() const override { return kTrue; }
    bool16 AutomaticContinuation() const override { return kFalse; }
    bool16 CanBeInStyle() const override { return kFalse; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const override
    {
        InterfacePtr<IUnknownTextAttr> kept(this, IID_IUNKNOWNTEXTATTR);
        if (!description || !kept) return;
        // The longest result is 8 characters of "class 0x", 8 hex digits, 11 of " not loaded" and
        // the terminator, 28 in all.
        char text[48];
        std::snprintf(text, sizeof text, "class 0x%X not loaded", static_cast<unsigned>(kept->GetKeptClass().Get()));
        description->Append(text);
    }
};

}  // namespace

// The classes are local to this source file, so other code reaches them only through the
// implementation IDs bound here.
REGISTER_HOST_IMPLEMENTATION(ColorAttrReport, kColorAttrReportImpl)
REGISTER_HOST_IMPLEMENTATION(PointSizeAttrReport, kPointSizeAttrReportImpl)
REGISTER_HOST_IMPLEMENTATION(FontStyleAttrReport, kFontStyleAttrReportImpl)
REGISTER_HOST_IMPLEMENTATION(PairKernAttrReport, kPairKernAttrReportImpl)
REGISTER_HOST_IMPLEMENTATION(UnknownAttrReport, kUnknownAttrReportImpl)
