/*
 * Gives callers one suite object for the whole selection, so they need not know whether text,
 * table cells or something else is selected. Its overrides match those of TBSelectionSuiteCSB,
 * whose defaults are kFailure and kFalse, and the concrete suites replace the ones their selection
 * supports. A changed signature has to be changed here, in that base and in the overriding suites
 * together, or the override keyword stops the build. Results come back through the reference
 * parameters beside the ErrorCode.
 */
#pragma once
// ITBSelectionSuite on the host's abstract selection boss: every operation goes to the
// concrete suites of the selection through the host's forwarding templates (actions
// through Process, tests through AnyCSBSupports, GetVersions through CallEach), with the
// caller's arguments unchanged. No logic and no state of its own.

#include "ITBSelectionSuite.h"

#include "objectmodel/CPMUnknown.h"

class TBSelectionSuiteASB : public CPMUnknown<ITBSelectionSuite> {
public:
    explicit TBSelectionSuiteASB(IPMUnknown* boss) : CPMUnknown<ITBSelectionSuite>(boss) {}

    ErrorCode InsertFormattingRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper,
                                   PMString& errorText) const override;
    bool16 CanInsertProduct() const override;
    // The text suite takes no notice of content: what it places comes from project, record and
    // field.
    ErrorCode InsertProduct(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& content,
                            PMString& errorText) const override;
    bool16 CanInsertIntoTable() const override;
    ErrorCode InsertIntoTable(ITBProductGroupWrapper* wrapper, PMString& errorText) const override;
    bool16 CanInsertTable() const override;
    ErrorCode InsertTable(ITBProductGroupWrapper* wrapper, int16 withHeadings, PMString& errorText) const override;
    ErrorCode InsertTabularData(ITBTabularData* data) const override;
    // For a text selection this is the same answer as CanInsertProduct and CanInsertTable: kFalse
    // while the selection starts or ends inside a field.
    bool16 CanInsertFieldSpecifier() const override;
    ErrorCode InsertFieldSpecifier(ITBFieldDefinition* definition) const override;
    bool16 CanPopulatePageItems() const override;
    // The one operation here that is not const, so it cannot be called through a pointer to a
    // const suite.
    ErrorCode NewPopulatePageItems(const UIDRef& target, ITBProductGroupWrapper* wrapper) override;
    ErrorCode GetFieldSpecifierType(eSpecifierType& type) const override;
    ErrorCode MarkupAsField(ITBProductGroupWrapper* wrapper, int16 firstCellOnly) const override;
    bool16 CanAutoPickup() const override;
    ErrorCode AutoPickup(ITBProject* project, const PMString& pickupText1, const PMString& pickupText2,
                         int16 flag) const override;
    ErrorCode AutoPickupPrototype(PMString& prototype) const override;
    ErrorCode GetSelectedText(PMString& text, InDesign::TextRange* range) const override;
    ErrorCode GetMarkerAttribute(int16& type, PMString& projectName, PMString& key, PMString& fieldName) const override;
    ErrorCode SetMarkerAttribute(int16 type, const PMString& projectName, const PMString& key,
                                 const PMString& fieldName) const override;
    bool16 CanCopyAndRepeat() const override;
    ErrorCode CopyAndRepeat(ITBProductGroupWrapper* wrapper) const override;
    bool16 CanGetSelectedFields() const override;
    ErrorCode GetSelectedFields(const PMString& projectName, K2Vector<TBProjectProductField>& fields) const override;
    ErrorCode GetSelectedFields(K2Vector<TBProjectProductFieldString>& fields) const override;
    ErrorCode ExportToIDMS(int16 flag) const override;
    bool16 CanSelectTextBetweenMarkers() const override;
    ErrorCode SelectTextBetweenMarkers() const override;
    bool16 HasRuleOrRuleSetBoxes() const override;
    bool16 CanGetFieldData() const override;
    ErrorCode GetFieldData(TBRuleFieldData& data, PMString& projectName, PMString& key, PMString& fieldName,
                           InDesign::TextRange& range) const override;
    bool16 CanSetFieldData() const override;
    ErrorCode SetFieldData(const TBRuleFieldData& data) const override;
    ErrorCode SelectRelated() const override;
    bool16 CanGetVersions() const override;
    // Returns nothing, and the base suite leaves the outputs untouched, so a caller has to set
    // count to a known value beforehand to recognise that case.
    void GetVersions(K2Vector<PMString>& names, K2Vector<int16>* states, int16& count) const override;
    // A text selection answers kSuccess here without making a version. CanGetVersions, which stays
    // kFalse for it, is what tells the two cases apart.
    ErrorCode CreateVersion(const PMString& name) const override;
    ErrorCode AddRemoveVersion(const PMString& name, int16 add) const override;
    bool16 CanSelectRelatedVersion() const override;
    ErrorCode SelectRelatedVersion() const override;
    bool16 CanGetSelectedFrames() const override;
    // The text suite also answers kSuccess with frames left as it was, so the result alone does
    // not show that frames were collected.
    ErrorCode GetSelectedFrames(UIDList& frames) const override;
};
