#pragma once
// ITBSelectionSuite for page items selected on the layout. It puts data onto frames: a
// record's image field into a selected graphic frame, frames tagged as field specifiers,
// and page items just dropped from an object library populated with a panel's products.
// Every operation reads the selection afresh from the layout target on its own boss.
//
// It also marks a frame up as a field, picks frames' text up, copies and repeats a story
// per product, tells which fields the frames show and a picture frame's rule field data,
// exports snippets, selects related items and works on the versions of the frames.

#include "TBSelectionSuiteCSB.h"

class ILayoutTarget;
class ITBField;
class ITBRecord;

class TBLayoutSelectionSuiteCSB : public TBSelectionSuiteCSB {
public:
    explicit TBLayoutSelectionSuiteCSB(IPMUnknown* boss) : TBSelectionSuiteCSB(boss) {}

    // Product and specifier insertion, page-item population.
    bool16 CanInsertProduct() const override { return IsOnlyGraphicFramesSelected(); }
    // The field's image into the first target frame, which is tagged with the record and
    // field; a URL image is downloaded first. One undo step, rolled back when the image
    // cannot be placed. A text frame takes nothing and answers 0.
    ErrorCode InsertProduct(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& content,
                            PMString& errorText) const override;
    bool16 CanInsertFieldSpecifier() const override { return IsOnlyGraphicFramesSelected(); }
    // Every selected graphic frame (a button's through its frame) tagged as a specifier of
    // the definition's field, in one undo step; when one cannot be tagged none is.
    ErrorCode InsertFieldSpecifier(ITBFieldDefinition* definition) const override;
    bool16 CanPopulatePageItems() const override { return kTrue; }
    // The dropped items (the layout selection) filled with the wrapper's products: by the
    // version data when the document is versioned, else at idle time.
    ErrorCode NewPopulatePageItems(const UIDRef& target, ITBProductGroupWrapper* wrapper) override;
    ErrorCode GetFieldSpecifierType(eSpecifierType& type) const override
    {
        type = kFrameSpecifier;
        return kSuccess;
    }

    // Mark-up, auto pickup, copy and repeat.
    ErrorCode MarkupAsField(ITBProductGroupWrapper* wrapper, int16 firstCellOnly) const override;
    // The first selected item tagged with the field, counted and its picture's path written
    // into the field (with `updateField` 1); one undo step, all of it or nothing.
    ErrorCode MarkupAsField(ITBProject* project, ITBRecord* record, ITBField* field, int16 updateField) const;
    bool16 CanAutoPickup() const override;
    ErrorCode AutoPickup(ITBProject* project, const PMString& pickupText1, const PMString& pickupText2,
                         int16 flag) const override;
    // Prototypes come from text selections only.
    ErrorCode AutoPickupPrototype(PMString&) const override { return kFailure; }
    ErrorCode PickupFromFrames(const UIDList& frames, ITBProject* project, const PMString& pickupText1,
                          const PMString& pickupText2, int16 flag) const;
    // The customer's pickup from the tables of the frames' stories.
    void Brightwick_Pickup(const UIDList& frames, ITBProject* project) const;
    // Every item a text frame of one story.
    bool16 CanCopyAndRepeat() const override;
    ErrorCode CopyAndRepeat(ITBProductGroupWrapper* wrapper) const override;

    // Queries, tabular data, export, related items.
    bool16 CanGetSelectedFields() const override;
    ErrorCode GetSelectedFields(const PMString& projectName, K2Vector<TBProjectProductField>& fields) const override;
    ErrorCode GetSelectedFields(K2Vector<TBProjectProductFieldString>& fields) const override;
    ErrorCode ExportToIDMS(int16 groupsToFolder) const override;
    bool16 HasRuleOrRuleSetBoxes() const override;
    bool16 CanGetFieldData() const override;
    ErrorCode GetFieldData(TBRuleFieldData& data, PMString& projectName, PMString& key, PMString& fieldName,
                           InDesign::TextRange& range) const override;
    bool16 CanSetFieldData() const override { return CanGetFieldData(); }
    ErrorCode SetFieldData(const TBRuleFieldData& data) const override;
    // One cell only, placed like a field into the first selected frame.
    ErrorCode InsertTabularData(ITBTabularData* tabularData) const override;
    ErrorCode SelectRelated() const override;
    bool16 CanGetSelectedFrames() const override { return kTrue; }
    ErrorCode GetSelectedFrames(UIDList& frames) const override;
    // The one selected item when it is no text frame; the null reference otherwise.
    UIDRef GetSingleSelectedPictureBoxUIDRef() const;

    // Versions of the selected frames (those scripts can address).
    bool16 CanGetVersions() const override { return CanGetSelectedFields(); }
    void GetVersions(K2Vector<PMString>& versionNames, K2Vector<int16>* versionStates,
                     int16& hasUnversioned) const override;
    ErrorCode CreateVersion(const PMString& versionName) const override;
    ErrorCode AddRemoveVersion(const PMString& versionName, int16 add) const override;
    bool16 CanSelectRelatedVersion() const override;
    ErrorCode SelectRelatedVersion() const override;
    UIDList GetVersionsTarget() const;

    // What a layout selection does not support: the text-only operations.
    ErrorCode GetSelectedText(PMString& text, InDesign::TextRange*) const override
    {
        text.clear();
        return kFailure;
    }
    ErrorCode GetMarkerAttribute(int16&, PMString&, PMString&, PMString&) const override { return kSuccess; }
    ErrorCode SetMarkerAttribute(int16, const PMString&, const PMString&, const PMString&) const override
    {
        return kSuccess;
    }
    bool16 CanSelectTextBetweenMarkers() const override { return kFalse; }
    ErrorCode SelectTextBetweenMarkers() const override { return kFailure; }

    // The layout target of the suite's boss (one reference), or null.
    ILayoutTarget* QueryLayoutTarget() const;
    // The selected items that carry page-item tag data (tagged or not), buttons left out;
    // true when any is left. False without a layout target, `list` then unchanged.
    bool16 GetTargetUIDList(UIDList& list) const;
    // The selected items, each button taken as the frame of its one state; true only when
    // every one is a graphic frame without text and there is at least one.
    bool16 GetTargetGraphicFrames(UIDList& list) const;
    bool16 IsOnlyGraphicFramesSelected() const;
    // A button with one state holding one frame counts as that frame.
    static UIDRef ResolveButtonUIDRef(const UIDRef& item);
    static bool16 IsTextBox(const UIDRef& item) { return HasTextModel(item); }
    static bool16 HasTextModel(const UIDRef& item);
};
