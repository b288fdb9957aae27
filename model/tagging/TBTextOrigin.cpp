// The placed fields of a story to the host, named as the overset warning names them (data
// source, record key, field): a character of a product's data that no font can show is then
// named with the product it came from, not only with its frame.

#include "ITBTagBoundsAttrData.h"
#include "TBQuietTagProcessor.h"
#include "ITBTextUtils.h"
#include "TBID.h"

#include "drawing/ITextOrigin.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

class FieldStretches : public TBQuietTagProcessor {
public:
    explicit FieldStretches(std::vector<ITextOrigin::Stretch>& stretches) : fStretches(stretches) {}

    bool16 ProcessTag(ITextModel*, int32 start, int32 length, ITBTagBoundsAttrData* marker, ITBTagBoundsAttrData*,
                      bool16) override
    {
        if (!marker || !marker->IsFieldOrLockedFieldMarker()) return kTrue;
        PMString name(marker->GetProjectName());
        name.Append(" ");
        name.Append(marker->GetUniqueIdentifier());
        name.Append(" ");
        name.Append(marker->GetFieldName());
        fStretches.push_back(ITextOrigin::Stretch{start, length, name});
        return kTrue;
    }
    bool16 MayChangeMarkers() override { return kFalse; }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }

private:
    std::vector<ITextOrigin::Stretch>& fStretches;
};

class TBTextOrigin : public CPMUnknown<ITextOrigin> {
public:
    explicit TBTextOrigin(IPMUnknown* boss) : CPMUnknown<ITextOrigin>(boss) {}

    void GetOrigins(ITextModel* story, std::vector<Stretch>& stretches) const override
    {
        Utils<ITBTextUtils> text;
        if (!text || !story || story->TotalLength() < 2) return;
        FieldStretches fields(stretches);
        text->ProcessTextModelRange(story, 0, story->TotalLength() - 1, &fields, 0);
    }
};

class TBTextOriginProvider : public CServiceProvider {
public:
    explicit TBTextOriginProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = PMString("Placed Fields", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kTextOriginService; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBTextOrigin, kTBTextOriginImpl)
REGISTER_IMPLEMENTATION(TBTextOriginProvider, kTBTextOriginProviderImpl)
