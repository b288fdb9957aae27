// The host's formatting attributes beyond colour, size and font style: on/off and mode
// values, and reports that name them in dumps. Composition takes none of them into account
// (the metric ignores underline, position, caps and alignment); they are kept and shown.
// Horizontal scale is the exception: composition narrows or widens advances by it.

#include "text/FontUtils.h"
#include "text/FormattingAttrIDs.h"
#include "text/IAttrReport.h"
#include "text/ITextAttrBoolean.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextAttrUID.h"
#include "text/TextIDs.h"

#include "base/IPMStream.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// One implementation for the on/off attributes, strike-through and shading; the boss it sits on
// tells which one it is.
class TextAttrBoolean : public CPMUnknown<ITextAttrBoolean> {
public:
    explicit TextAttrBoolean(IPMUnknown* boss) : CPMUnknown<ITextAttrBoolean>(boss) {}
    bool16 Get() const override { return fValue; }
    // Stores kTrue for any non-zero argument, so that what is kept and streamed is a plain flag.
    void Set(bool16 value) override
    {
        PreDirty();
        fValue = value ? kTrue : kFalse;
    }
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fValue); }

private:
    bool16 fValue = kFalse;
};

// Sits behind six interface IDs in the class table below, from underline mode to list type. It
// knows nothing of what its number means and checks no range, so that is left to whoever sets it.
class TextAttrInt16 : public CPMUnknown<ITextAttrInt16> {
public:
    explicit TextAttrInt16(IPMUnknown* boss) : CPMUnknown<ITextAttrInt16>(boss) {}
    int16 Get() const override { return fValue; }
    void Set(int16 value) override
    {
        PreDirty();
        fValue = value;
    }
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferInt16(fValue); }

private:
    int16 fValue = 0;
};

struct AttrName {
    ClassID fClass;
    const char* fName;
};
// AppendDescription searches this table by class. A class without a row is described by a space
// and its value alone, so an attribute added to FormattingAttrResources needs a row here as well.
constexpr AttrName kNames[] = {
    {kTextAttrLanguageBoss, "language UID"},
    {kTextAttrLeadingBoss, "leading"},
    {kTextAttrUnderlineBoss, "underline"},
    {kTextAttrPositionBoss, "position"},
    {kTextAttrStrikethroughBoss, "strike-through"},
    {kTextAttrCapitalBoss, "capitalisation"},
    {kTextAttrAlignmentBoss, "alignment"},
    {kTextAttrKeepWithNextBoss, "keep with next"},
    {kTextAttrShadingColorBoss, "shading colour UID"},
    {kTextAttrShadingOnBoss, "shading"},
    {kTextAttrListTypeBoss, "list type"},
    {kTextAttrFontFamilyBoss, "font family UID"},
    {kTextAttrHorizontalScaleBoss, "horizontal scale"},
};

// One report serves all the character attributes in the table. It holds no data and finds out when
// asked which boss it is on and which value interface that boss has.
class FormattingAttrReport : public CPMUnknown<IAttrReport> {
public:
    explicit FormattingAttrReport(IPMUnknown* boss) : CPMUnknown<IAttrReport>(boss) {}
    bool16 IsParagraphAttribute() const override { return kFalse; }
    bool16 LastsThroughStyleChange() const override { return kFalse; }
    bool16 AutomaticContinuation() const override { return kTrue; }
    bool16 CanBeInStyle() const override { return kTrue; }
    bool16 RequiresRecomposition() const override { return kFalse; }
    void TellComposition(ICompositionStyle*, IDrawingStyle*) const override {}
    // "underline 1", "leading -1", "language UID 57", "font family UID 18 "Noto Serif""
    void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList*) const override
    {
        // The text is added to what the caller has already gathered; nothing is cleared.
        if (!description) return;
        const ClassID cls = ::GetClass(this);
        for (const AttrName& name : kNames)
            if (name.fClass == cls) description->Append(name.fName);
        description->Append(" ");
        // The interface that answers chooses the format: a UID as a number, a flag as on or off, a
        // real number through AppendNumber with 3, and last the 16-bit modes. Each class in the
        // table has exactly one value interface, so the order of the tests does not change the
        // result. Strike-through, for instance, reads "strike-through on".
        if (InterfacePtr<ITextAttrUID> uid(this, IID_ITEXTATTRUID); uid) {
            // The number is written first and stands alone when no name follows: for a language or
            // shading colour, for which none is looked up, or for a family whose name comes back
            // empty, as it does with a null database.
            description->AppendNumber(static_cast<int32>(uid->Get().Get()));
            // A family is known by its name: the document's number for it says nothing.
            if (const PMString family = cls == kTextAttrFontFamilyBoss ? FontUtils::GetFontFamilyName(db, uid->Get())
                                                                       : PMString();
                !family.IsEmpty()) {
                description->Append(" \"");
                description->Append(family);
                description->Append("\"");
            }
        }
        else if (InterfacePtr<ITextAttrBoolean> on(this, IID_ITEXTATTRBOOLEAN); on)
            description->Append(on->Get() ? "on" : "off");
        else if (InterfacePtr<ITextAttrRealNumber> real(this, IID_ITEXTATTRREALNUMBER); real)
            description->AppendNumber(real->Get().GetValue(), 3);
        else
            for (const PMIID iid : {IID_ITEXTATTRINT16, IID_ITEXTATTRALIGNMENT, IID_ITEXTATTRCAPITALMODE,
                                    IID_ITEXTATTRPOSITIONMODE, IID_ITEXTATTRUNDERLINEMODE, IID_ITEXTATTRLISTTYPE})
                if (InterfacePtr<ITextAttrInt16> value(static_cast<ITextAttrInt16*>(QueryInterface(iid))); value) {
                    // The static_cast above holds because these IDs are bound to TextAttrInt16 in
                    // the class table. An ID bound to another type must not join the loop, since
                    // the cast would not notice. A 16-bit attribute under a new ID does have to
                    // join it, or its value is left out of the description.
                    description->AppendNumber(static_cast<int32>(value->Get()));
                    break;
                }
    }
};

// Changes a single answer and inherits the rest, the description included. The class table hands
// it to alignment, keep with next, the two shading attributes and list type.
class ParagraphAttrReport : public FormattingAttrReport {
public:
    using FormattingAttrReport::FormattingAttrReport;
    bool16 IsParagraphAttribute() const override { return kTrue; }
};

// Each attribute is one row: a value interface under the ID its users ask for, and a report. The
// table is built on the first call and kept, so the returned reference stays valid.
const PlugInResources& FormattingAttrResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host formatting attributes";
        // Which of these two pairs a row ends with is what makes its attribute a character or a
        // paragraph one.
        const InterfaceImplPair character{IID_IATTRREPORT, kFormattingAttrReportImpl};
        const InterfaceImplPair paragraph{IID_IATTRREPORT, kParagraphAttrReportImpl};
        r.fClasses = {
            {kTextAttrLanguageBoss, kInvalidClass, {{IID_ITEXTATTRUID, kTextAttrUIDImpl}, character}},
            {kTextAttrLeadingBoss, kInvalidClass, {{IID_ITEXTATTRREALNUMBER, kTextAttrRealNumberImpl}, character}},
            {kTextAttrUnderlineBoss, kInvalidClass, {{IID_ITEXTATTRUNDERLINEMODE, kTextAttrInt16Impl}, character}},
            {kTextAttrPositionBoss, kInvalidClass, {{IID_ITEXTATTRPOSITIONMODE, kTextAttrInt16Impl}, character}},
            {kTextAttrStrikethroughBoss, kInvalidClass, {{IID_ITEXTATTRBOOLEAN, kTextAttrBooleanImpl}, character}},
            {kTextAttrCapitalBoss, kInvalidClass, {{IID_ITEXTATTRCAPITALMODE, kTextAttrInt16Impl}, character}},
            {kTextAttrAlignmentBoss, kInvalidClass, {{IID_ITEXTATTRALIGNMENT, kTextAttrInt16Impl}, paragraph}},
            {kTextAttrKeepWithNextBoss, kInvalidClass, {{IID_ITEXTATTRINT16, kTextAttrInt16Impl}, paragraph}},
            {kTextAttrShadingColorBoss, kInvalidClass, {{IID_ITEXTATTRUID, kTextAttrUIDImpl}, paragraph}},
            {kTextAttrShadingOnBoss, kInvalidClass, {{IID_ITEXTATTRBOOLEAN, kTextAttrBooleanImpl}, paragraph}},
            {kTextAttrListTypeBoss, kInvalidClass, {{IID_ITEXTATTRLISTTYPE, kTextAttrInt16Impl}, paragraph}},
            {kTextAttrFontFamilyBoss, kInvalidClass, {{IID_ITEXTATTRUID, kTextAttrUIDImpl}, character}},
            {kTextAttrHorizontalScaleBoss,
             kInvalidClass,
             {{IID_ITEXTATTRREALNUMBER, kTextAttrRealNumberImpl}, character}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// The two value classes have a ReadWrite and are registered as persistent; the reports have
// nothing to store.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextAttrBoolean, kTextAttrBooleanImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextAttrInt16, kTextAttrInt16Impl)
REGISTER_HOST_IMPLEMENTATION(FormattingAttrReport, kFormattingAttrReportImpl)
REGISTER_HOST_IMPLEMENTATION(ParagraphAttrReport, kParagraphAttrReportImpl)

[[maybe_unused]] static const bool gFormattingAttrResourcesAdded = AddHostResources(&FormattingAttrResources);
