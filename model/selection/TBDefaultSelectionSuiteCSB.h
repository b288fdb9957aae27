#pragma once
// ITBSelectionSuite for a document with nothing selected. Its one real operation is auto
// pickup of every story of the document; every other action answers that it is not
// available (1), except that the version operations and GetSelectedFrames succeed doing
// nothing, and every test answers false but CanAutoPickup.

#include "ITBSelectionSuite.h"

#include "objectmodel/CPMUnknown.h"

class TBDefaultSelectionSuiteCSB : public CPMUnknown<ITBSelectionSuite> {
public:
    explicit TBDefaultSelectionSuiteCSB(IPMUnknown* boss) : CPMUnknown<ITBSelectionSuite>(boss) {}

    ErrorCode InsertFormattingRule(ITBRuleData*, ITBProductGroupWrapper*, PMString&) const override { return kFailure; }
    bool16 CanInsertProduct() const override { return kFalse; }
    ErrorCode InsertProduct(ITBProject*, ITBRecord*, ITBField*, const PMString&, PMString&) const override
    {
        return kFailure;
    }
    bool16 CanInsertIntoTable() const override { return kFalse; }
    ErrorCode InsertIntoTable(ITBProductGroupWrapper*, PMString&) const override { return kFailure; }
    bool16 CanInsertTable() const override { return kFalse; }
    ErrorCode InsertTable(ITBProductGroupWrapper*, int16, PMString&) const override { return kFailure; }
    ErrorCode InsertTabularData(ITBTabularData*) const override { return kFailure; }
    bool16 CanInsertFieldSpecifier() const override { return kFalse; }
    ErrorCode InsertFieldSpecifier(ITBFieldDefinition*) const override { return kFailure; }
    bool16 CanPopulatePageItems() const override { return kFalse; }
    ErrorCode NewPopulatePageItems(const UIDRef&, ITBProductGroupWrapper*) override { return kFailure; }
    ErrorCode GetFieldSpecifierType(eSpecifierType&) const override { return kFailure; }
    ErrorCode MarkupAsField(ITBProductGroupWrapper*, int16) const override { return kFailure; }
    bool16 CanAutoPickup() const override { return kTrue; }
    // Every story of the document, in the order of its story list, through a new standard
    // auto pickup each; then the placed statuses of the open data sources are refreshed.
    // One undo step named "0x53500kTBAutoPickupActionTextKey", rolled back when it fails.
    ErrorCode AutoPickup(ITBProject* project, const PMString& pickupText1, const PMString& pickupText2,
                         int16 flag) const override;
    ErrorCode AutoPickupPrototype(PMString&) const override { return kFailure; }
    ErrorCode GetSelectedText(PMString&, InDesign::TextRange*) const override { return kFailure; }
    ErrorCode GetMarkerAttribute(int16&, PMString&, PMString&, PMString&) const override { return kFailure; }
    ErrorCode SetMarkerAttribute(int16, const PMString&, const PMString&, const PMString&) const override
    {
        return kFailure;
    }
    bool16 CanCopyAndRepeat() const override { return kFalse; }
    ErrorCode CopyAndRepeat(ITBProductGroupWrapper*) const override { return kFailure; }
    bool16 CanGetSelectedFields() const override { return kFalse; }
    ErrorCode GetSelectedFields(const PMString&, K2Vector<TBProjectProductField>&) const override { return kFailure; }
    ErrorCode GetSelectedFields(K2Vector<TBProjectProductFieldString>&) const override { return kFailure; }
    ErrorCode ExportToIDMS(int16) const override { return kFailure; }
    bool16 CanSelectTextBetweenMarkers() const override { return kFalse; }
    ErrorCode SelectTextBetweenMarkers() const override { return kFailure; }
    bool16 HasRuleOrRuleSetBoxes() const override { return kFalse; }
    bool16 CanGetFieldData() const override { return kFalse; }
    ErrorCode GetFieldData(TBRuleFieldData&, PMString&, PMString&, PMString&, InDesign::TextRange&) const override
    {
        return kFailure;
    }
    bool16 CanSetFieldData() const override { return kFalse; }
    ErrorCode SetFieldData(const TBRuleFieldData&) const override { return kFailure; }
    ErrorCode SelectRelated() const override { return kFailure; }
    bool16 CanGetVersions() const override { return kFalse; }
    void GetVersions(K2Vector<PMString>&, K2Vector<int16>*, int16&) const override {}
    ErrorCode CreateVersion(const PMString&) const override { return kSuccess; }
    ErrorCode AddRemoveVersion(const PMString&, int16) const override { return kSuccess; }
    bool16 CanSelectRelatedVersion() const override { return kFalse; }
    ErrorCode SelectRelatedVersion() const override { return kSuccess; }
    bool16 CanGetSelectedFrames() const override { return kFalse; }
    ErrorCode GetSelectedFrames(UIDList&) const override { return kSuccess; }
};
