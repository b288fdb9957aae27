#pragma once
// The base of the concrete selection suites: every operation answers that this kind of
// selection does not support it (actions 1, tests false, GetVersions leaves its outputs as
// they were). A concrete suite overrides what its selection supports and the answers that
// differ for it.

#include "ITBSelectionSuite.h"

#include "objectmodel/CPMUnknown.h"

class ITBAutoPickup;

class TBSelectionSuiteCSB : public CPMUnknown<ITBSelectionSuite> {
public:
    explicit TBSelectionSuiteCSB(IPMUnknown* boss) : CPMUnknown<ITBSelectionSuite>(boss) {}

    // A new auto pickup (one reference), or null: the customer's when its variant is chosen
    // (TBCustomerVariant) and `standardOnly` is not set.
    static ITBAutoPickup* QueryAutoPickup(bool16 standardOnly);
    // Orders the fields by the identity of their field object, then keeps each field once
    // and, with a name, only the fields of that data source.
    static void KeepEachFieldOnce(K2Vector<TBProjectProductField>& fields, const PMString& projectName);
    static bool CompareSortProc(const TBProjectProductField& a, const TBProjectProductField& b);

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
    bool16 CanAutoPickup() const override { return kFalse; }
    ErrorCode AutoPickup(ITBProject*, const PMString&, const PMString&, int16) const override { return kFailure; }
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
    ErrorCode CreateVersion(const PMString&) const override { return kFailure; }
    ErrorCode AddRemoveVersion(const PMString&, int16) const override { return kFailure; }
    bool16 CanSelectRelatedVersion() const override { return kFalse; }
    ErrorCode SelectRelatedVersion() const override { return kFailure; }
    bool16 CanGetSelectedFrames() const override { return kFalse; }
    ErrorCode GetSelectedFrames(UIDList&) const override { return kFailure; }
};
