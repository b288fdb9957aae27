#pragma once
// ITBSelectionSuite for a caret or range of text in a story, and for selected table cells.
// It marks selected text and cells up as fields of the products selected in a panel (the
// text stays as it is, enclosed in field markers, and is written back into the field),
// inserts fields, field specifiers and formatting rules at the selection, and checks that
// the character styles of the fields it places exist in the document. Every operation
// reads the selection from the text and table targets on its own boss.
//
// Product tables, tabular data and the text queries and remaining operations are not in
// this build: their actions answer 1 and their tests false.

#include "ITBSelectionSuite.h"

#include "base/GridAddress.h"
#include "base/RangeData.h"
#include "objectmodel/CPMUnknown.h"

class ITableModel;
class ITextModel;
class TBUpdateListFromDocumentTagProcessor;

class TBTextSelectionSuiteCSB : public CPMUnknown<ITBSelectionSuite> {
public:
    explicit TBTextSelectionSuiteCSB(IPMUnknown* boss) : CPMUnknown<ITBSelectionSuite>(boss) {}

    // Mark-up (one undo step, rolled back as a whole when it fails).
    ErrorCode MarkupAsField(ITBProductGroupWrapper* wrapper, int16 firstCellOnly) const override;

    // Insertion.
    bool16 CanInsertProduct() const override { return IsCursorInsideOfTag() ? kFalse : kTrue; }
    ErrorCode InsertProduct(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& content,
                            PMString& errorText) const override;
    bool16 CanInsertFieldSpecifier() const override { return CanInsertProduct(); }
    ErrorCode InsertFieldSpecifier(ITBFieldDefinition* definition) const override;
    ErrorCode InsertFormattingRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper,
                                   PMString& errorText) const override;
    bool16 CanPopulatePageItems() const override { return kFalse; }
    ErrorCode NewPopulatePageItems(const UIDRef&, ITBProductGroupWrapper*) override { return kFailure; }
    ErrorCode GetFieldSpecifierType(eSpecifierType& type) const override
    {
        type = kTextSpecifier;
        return kSuccess;
    }

    // What a text selection answers whatever the Parts not in this build do.
    ErrorCode ExportToIDMS(int16) const override { return kFailure; }
    bool16 HasRuleOrRuleSetBoxes() const override { return kFalse; }
    bool16 CanGetVersions() const override { return kFalse; }
    void GetVersions(K2Vector<PMString>&, K2Vector<int16>*, int16&) const override {}
    ErrorCode CreateVersion(const PMString&) const override { return kSuccess; }
    ErrorCode AddRemoveVersion(const PMString&, int16) const override { return kSuccess; }
    bool16 CanSelectRelatedVersion() const override { return kFalse; }
    ErrorCode SelectRelatedVersion() const override { return kSuccess; }
    bool16 CanGetSelectedFrames() const override { return kFalse; }
    ErrorCode GetSelectedFrames(UIDList&) const override { return kSuccess; }

    // Not in this build.
    bool16 CanInsertIntoTable() const override { return kFalse; }
    ErrorCode InsertIntoTable(ITBProductGroupWrapper*, PMString&) const override { return kFailure; }
    bool16 CanInsertTable() const override { return kFalse; }
    ErrorCode InsertTable(ITBProductGroupWrapper*, int16, PMString&) const override { return kFailure; }
    ErrorCode InsertTabularData(ITBTabularData*) const override { return kFailure; }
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
    bool16 CanSelectTextBetweenMarkers() const override { return kFalse; }
    ErrorCode SelectTextBetweenMarkers() const override { return kFailure; }
    bool16 CanGetFieldData() const override { return kFalse; }
    ErrorCode GetFieldData(TBRuleFieldData&, PMString&, PMString&, PMString&, InDesign::TextRange&) const override
    {
        return kFailure;
    }
    bool16 CanSetFieldData() const override { return kFalse; }
    ErrorCode SetFieldData(const TBRuleFieldData&) const override { return kFailure; }
    ErrorCode SelectRelated() const override { return kFailure; }

    // Whether the selection starts or ends inside a field.
    bool16 IsCursorInsideOfTag() const;
    ErrorCode MarkupAsFieldTextSelection(ITBProductGroupWrapper* wrapper) const;
    ErrorCode MarkupAsFieldTableSelection(ITBProductGroupWrapper* wrapper, int16 firstCellOnly) const;
    // Encloses [start, start + length) in a field end and start marker of the field, takes
    // the zero-width characters out of it, writes its text into the field (processor
    // optional) and counts the placement.
    ErrorCode MarkupTextRange(ITextModel* story, int32 start, int32 length, ITBProject* project, ITBRecord* record,
                              ITBField* field, TBUpdateListFromDocumentTagProcessor* processor) const;

    ErrorCode PlaceField(ITextModel* story, const RangeData& range, ITBProject* project, ITBRecord* record,
                         ITBField* field, PMString& errorText) const;
    ErrorCode InsertFieldIntoTableCell(ITBProject* project, ITBRecord* record, ITBField* field, const GridAddress& cell,
                                       ITableModel* table, PMString& errorText) const;
    // The text target's story, or the table target's table (one reference each), or null.
    ITextModel* QueryTextModel() const;
    ITableModel* QueryTableModel() const;
    RangeData GetTextRange() const;

    // Character styles of the fields placed: whether the document has the definition's
    // style (an empty name always passes), and the user's answer when it does not.
    bool16 CharStylesheetExists(ITBFieldDefinition* definition) const;
    bool16 PreflightCharStyleSheet(ITBFieldDefinition* definition) const;
    bool16 PreflightCharStyleSheets(ITBProductGroupWrapper* wrapper) const;
    bool16 PreflightCharStyleSheets(K2Vector<ITBFieldDefinition*>& definitions) const;
    // Appends `name` unless the list holds it already, compared ignoring case.
    static void AppendToMissingStylesheetList(K2Vector<PMString>& list, const PMString& name);
};
