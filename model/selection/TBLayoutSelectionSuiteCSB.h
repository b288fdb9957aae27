#pragma once
// ITBSelectionSuite for page items selected on the layout. It puts data onto frames: a
// record's image field into a selected graphic frame, frames tagged as field specifiers,
// and page items just dropped from an object library populated with a panel's products.
// Every operation reads the selection afresh from the layout target on its own boss.
//
// Mark-up, auto pickup, copy and repeat, the selected-field and field-data queries, IDMS
// export, related items, selected frames and the versions of frames are not in this
// build: their actions answer 1 and their tests false.

#include "TBSelectionSuiteCSB.h"

class ILayoutTarget;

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

    // What a layout selection answers whatever the Parts not in this build do.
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
