#pragma once
// The debug drawings of the utility boss (ITBLayoutDebugUtils).

#include "ITBLayoutDebugUtils.h"
#include "objectmodel/CPMUnknown.h"

class IDocument;
class ISpread;
class ISpreadLayer;

class TBLayoutDebugUtils : public CPMUnknown<ITBLayoutDebugUtils> {
public:
    explicit TBLayoutDebugUtils(IPMUnknown* boss);

    void AddDebugArrow(const UIDRef& layer, const PMPoint& point, const PMString& description,
                       const PMString& swatchName) const override;
    void AddDebugRect(const UIDRef& layer, const PMRect& rect, const PMString& description,
                      const PMString& swatchName) const override;

    // The spread whose bounds hold the pasteboard point, edges included (one reference), or nil.
    ISpread* QuerySpreadForPBPMPoint(IDocument* document, const PMPoint& point) const;
    UID GetSwatchUIDOrBlack(IDataBase* database, const PMString& swatchName) const;
    // A half-point line from the point 20 points right and down, ending in an arrowhead at
    // the point; its UID, 0 (nothing made) on failure.
    UID CreateArrow(const UIDRef& spreadLayer, const PMPoint& point, UID swatch) const;
    // A text frame 20 points right of and below the point holding `text`, growing with it;
    // its UID, or 0.
    UID PlaceDescriptionFrame(const UIDRef& spreadLayer, const PMPoint& point, UID swatch, const PMString& text) const;
};

// A point given in a spread's own coordinates, held in pasteboard coordinates.
class TBSpreadCoordinate {
public:
    TBSpreadCoordinate(IDocument* document, int32 spreadIndex, const PMPoint& point);
    TBSpreadCoordinate(ISpread* spread, const PMPoint& point);
    void ConvertFromSpreadCoordinates(ISpread* spread, const PMPoint& point);
    const PMPoint& Get() const { return fPoint; }

private:
    PMPoint fPoint;
};

// A point given in a page's own coordinates, held in pasteboard coordinates.
class TBPageCoordinate {
public:
    TBPageCoordinate(IDocument* document, int32 pageIndex, const PMPoint& point);
    TBPageCoordinate(const UIDRef& page, const PMPoint& point);
    void ConvertFromPageCoordinates(const UIDRef& page, const PMPoint& point);
    const PMPoint& Get() const { return fPoint; }

private:
    PMPoint fPoint;
};
