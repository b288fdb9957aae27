/*
 * Declares a holder whose getters return the stored pointers without adding a reference. A caller
 * that keeps one past the next Set, or past the life of this object, must add its own.
 */
#pragma once
// The place-field command's data: a reference on each object while it is set.

#include "ITBPlaceFieldCmdData.h"
#include "objectmodel/CPMUnknown.h"

class TBPlaceFieldCmdData : public CPMUnknown<ITBPlaceFieldCmdData> {
public:
    explicit TBPlaceFieldCmdData(IPMUnknown* boss) : CPMUnknown<ITBPlaceFieldCmdData>(boss) {}
    ~TBPlaceFieldCmdData() override;

    void Set(ITBProject* project, ITBRecord* record, ITBField* field, ePlacedFlag placed, int32 textPosition) override;
    ITBProject* GetProject() const override { return fProject; }
    ITBRecord* GetProduct() const override { return fProduct; }
    ITBField* GetField() const override { return fField; }
    ePlacedFlag GetPlaced() const override { return fPlaced; }
    int32 GetTextPos() const override { return fTextPos; }

private:
    // Each of these also sets its pointer to null, so a second call does nothing.
    void ReleaseProject();
    void ReleaseProduct();
    void ReleaseField();

    ePlacedFlag fPlaced = kPlacedFlagNone;
    ITBProject* fProject = nullptr;
    ITBRecord* fProduct = nullptr;
    ITBField* fField = nullptr;
    int32 fTextPos = 0;
};
