// The palettes' places kept in the workspace (kPalettePlacesImpl), persistent.

#include "ui/IPalettePlaces.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <map>

namespace {

class PalettePlaces : public CPMUnknown<IPalettePlaces> {
public:
    explicit PalettePlaces(IPMUnknown* boss) : CPMUnknown<IPalettePlaces>(boss) {}

    bool16 GetPlace(const PMString& panelName, Place& place) const override
    {
        auto found = fPlaces.find(panelName.GetUTF8String());
        if (found == fPlaces.end()) return kFalse;
        place = found->second;
        return kTrue;
    }

    void SetPlace(const PMString& panelName, const Place& place) override
    {
        auto found = fPlaces.find(panelName.GetUTF8String());
        if (found != fPlaces.end() && found->second == place) return;
        PreDirty();
        fPlaces[panelName.GetUTF8String()] = place;
    }

    int32 GetPlaceCount() const override { return static_cast<int32>(fPlaces.size()); }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = kVersion;
        stream->XferInt16(version);
        int32 count = static_cast<int32>(fPlaces.size());
        stream->XferInt32(count);
        if (stream->IsWriting()) {
            for (auto& [name, place] : fPlaces) {
                PMString key(name, PMString::kDontTranslateDuringCall);
                key.ReadWrite(stream);
                XferPlace(stream, place);
            }
            return;
        }
        fPlaces.clear();
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            PMString key;
            key.ReadWrite(stream);
            Place place;
            XferPlace(stream, place);
            fPlaces[key.GetUTF8String()] = place;
        }
    }

private:
    static void XferPlace(IPMStream* stream, Place& place)
    {
        double values[4] = {ToDouble(place.fOrigin.X()), ToDouble(place.fOrigin.Y()), ToDouble(place.fDimensions.X()),
                            ToDouble(place.fDimensions.Y())};
        for (double& value : values) stream->XferReal(value);
        place.fOrigin = PMPoint(values[0], values[1]);
        place.fDimensions = PMPoint(values[2], values[3]);
    }

    static constexpr int16 kVersion = 1;
    std::map<std::string, Place> fPlaces;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PalettePlaces, kPalettePlacesImpl)
