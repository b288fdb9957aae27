// The compose scanner of the host's stories: attributes as composition sees them.

#include "compose/IComposeScanner.h"

#include "compose/IDrawingStyle.h"
#include "text/AttributeBossList.h"
#include "text/FontUtils.h"
#include "text/IAttrReport.h"
#include "text/IFontMgr.h"
#include "text/ITextAttrString.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"

namespace {

// A drawing style that only takes notes: GetTextAdornmentsAt passes it to each attribute's report,
// and the class pairs they ask for pile up in fRequests in the order of the calls. The other
// arguments of a request are dropped.
class AdornmentCollector : public IDrawingStyle {
public:
    void AddTextAdornment(const ClassID& attributeClass, const ClassID& adornmentClass, IPMUnknown*, const PMReal*,
                          const PMString*) override
    {
        fRequests.push_back(TextAdornmentRequest{attributeClass, adornmentClass});
    }
    K2Vector<TextAdornmentRequest> fRequests;
};

class ComposeScanner : public CPMUnknown<IComposeScanner> {
public:
    explicit ComposeScanner(IPMUnknown* boss) : CPMUnknown<IComposeScanner>(boss) {}

    // The answered attribute carries a reference the caller must release. `sameLength` is zeroed
    // first, so a missing story, an outside position or a missing attribute leaves it at 0; on
    // success it is at least 1.
    IPMUnknown* QueryAttributeAt(int32 start, int32 length, ClassID cls, PMIID iid, int32* sameLength) const override
    {
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        if (sameLength) *sameLength = 0;
        if (!story || start < 0 || start >= story->TotalLength()) return nullptr;
        InterfacePtr<IPMUnknown> first(StyleUtils::QueryEffectiveAttribute(story, start, cls, iid));
        if (!first) return nullptr;
        if (sameLength) {
            IDataBase* db = ::GetDataBase(this);
            // The stretch is cut to the story, and a length below 1 counts as 1. With start 10,
            // length 5 and a story of 12 characters, end is 12 and the answer at most 2.
            const int32 end = std::min(start + std::max(length, 1), story->TotalLength());
            int32 at = start + 1;
            // Compares effective attributes one character at a time, so the cost grows with
            // `length`; callers needing no stretch pass a null `sameLength` to skip the walk.
            for (; at < end; ++at) {
                InterfacePtr<IPMUnknown> here(StyleUtils::QueryEffectiveAttribute(story, at, cls, iid));
                if (!here || !AttributeBossList::AttributesEqual(first, here, db)) break;
            }
            *sameLength = at - start;
        }
        return first.forget();
    }

    bool16 GetFontAt(int32 at, PMString& family, PMString& style) const override
    {
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        if (!story || at < 0 || at >= story->TotalLength()) return kFalse;
        // The cast holds because the interface asked for is the one cast to; the smart pointer
        // takes over the returned reference.
        InterfacePtr<ITextAttrUID> familyAttr(
            static_cast<ITextAttrUID*>(QueryAttributeAt(at, 1, kTextAttrFontFamilyBoss, IID_ITEXTATTRUID, nullptr)));
        family = familyAttr ? FontUtils::GetFontFamilyName(::GetDataBase(this), familyAttr->Get()) : PMString();
        // Covers both a missing family attribute and one whose UID yields an empty name.
        if (family.IsEmpty()) {
            Utils<IFontMgr> fonts;
            family = fonts ? fonts->GetDefaultFamily() : PMString();
        }
        InterfacePtr<ITextAttrString> face(static_cast<ITextAttrString*>(
            QueryAttributeAt(at, 1, kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING, nullptr)));
        style = face && !face->Get().IsEmpty() ? face->Get() : PMString("Regular", PMString::kDontTranslateDuringCall);
        return kTrue;
    }

    K2Vector<TextAdornmentRequest> GetTextAdornmentsAt(int32 at) const override
    {
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        AdornmentCollector drawing;
        if (!story) return drawing.fRequests;
        const AttributeBossList effective = StyleUtils::GetEffectiveAttributes(story, at);
        for (int32 n = 0; n < effective.CountBosses(); ++n) {
            // An attribute without a report interface adds no adornment and is passed over.
            InterfacePtr<IAttrReport> report(static_cast<IAttrReport*>(effective.QueryBossN(n, IID_IATTRREPORT)));
            if (report) report->TellComposition(nullptr, &drawing);
        }
        return drawing.fRequests;
    }
};

const PlugInResources& ComposeScannerResources()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host compose scanner";
        // Puts the scanner on the story boss itself, which is how the methods above reach the text
        // model from `this`.
        r.fAddIns = {{kTextStoryBoss, {{IID_ICOMPOSESCANNER, kComposeScannerImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ComposeScanner, kComposeScannerImpl)

[[maybe_unused]] static const bool gComposeScannerResourcesAdded = AddHostResources(&ComposeScannerResources);
