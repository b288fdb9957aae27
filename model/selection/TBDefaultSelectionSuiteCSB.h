#pragma once
// ITBSelectionSuite for a document with nothing selected. Its one real operation is auto
// pickup of every story of the document; every other action answers that it is not
// available (1), except that the version operations and GetSelectedFrames succeed doing
// nothing, and every test answers false but CanAutoPickup.

#include "TBSelectionSuiteCSB.h"

class TBDefaultSelectionSuiteCSB : public TBSelectionSuiteCSB {
public:
    explicit TBDefaultSelectionSuiteCSB(IPMUnknown* boss) : TBSelectionSuiteCSB(boss) {}

    bool16 CanAutoPickup() const override { return kTrue; }
    // Every story of the document, in the order of its story list, through a new standard
    // auto pickup each; then the placed statuses of the open data sources are refreshed.
    // One undo step named "0x53500kTBAutoPickupActionTextKey", rolled back when it fails.
    ErrorCode AutoPickup(ITBProject* project, const PMString& pickupText1, const PMString& pickupText2,
                         int16 flag) const override;

    ErrorCode CreateVersion(const PMString&) const override { return kSuccess; }
    ErrorCode AddRemoveVersion(const PMString&, int16) const override { return kSuccess; }
    ErrorCode SelectRelatedVersion() const override { return kSuccess; }
    ErrorCode GetSelectedFrames(UIDList&) const override { return kSuccess; }
};
