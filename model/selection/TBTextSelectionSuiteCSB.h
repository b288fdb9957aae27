#pragma once
// ITBSelectionSuite for a caret or range of text in a story, and for selected table cells.
// It marks selected text and cells up as fields of the products selected in a panel (the
// text stays as it is, enclosed in field markers, and is written back into the field),
// inserts fields, field specifiers and formatting rules at the selection, and checks that
// the character styles of the fields it places exist in the document. Every operation
// reads the selection from the text and table targets on its own boss.
//
// It also makes tables of the panel's products at the caret or fills them into an existing
// table, reads and changes the fields, markers and rule field data of the selection, and
// copies, repeats, picks up and selects related items from it.

#include "TBSelectionSuiteCSB.h"

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/PMReal.h"
#include "base/RangeData.h"

class ITableModel;
class ITextModel;
class TBUpdateListFromDocumentTagProcessor;

class TBTextSelectionSuiteCSB : public TBSelectionSuiteCSB {
public:
    explicit TBTextSelectionSuiteCSB(IPMUnknown* boss) : TBSelectionSuiteCSB(boss) {}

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
    ErrorCode GetFieldSpecifierType(eSpecifierType& type) const override
    {
        type = kTextSpecifier;
        return kSuccess;
    }

    // Product tables.
    bool16 CanInsertIntoTable() const override;
    ErrorCode InsertIntoTable(ITBProductGroupWrapper* wrapper, PMString& errorText) const override;
    bool16 CanInsertTable() const override { return CanInsertProduct(); }
    ErrorCode InsertTable(ITBProductGroupWrapper* wrapper, int16 withHeadings, PMString& errorText) const override;

    // Queries and the smaller actions.
    bool16 CanGetSelectedFields() const override;
    // Each field of the selection (widened to whole fields, or of the selected cells) once;
    // with a name, only those of that data source.
    ErrorCode GetSelectedFields(const PMString& projectName, K2Vector<TBProjectProductField>& fields) const override;
    // Every field and specifier placed there, in walk order, duplicates kept.
    ErrorCode GetSelectedFields(K2Vector<TBProjectProductFieldString>& fields) const override;
    ErrorCode GetSelectedText(PMString& text, InDesign::TextRange* range) const override;
    ErrorCode GetMarkerAttribute(int16& type, PMString& projectName, PMString& key,
                                 PMString& fieldName) const override;
    ErrorCode SetMarkerAttribute(int16 type, const PMString& projectName, const PMString& key,
                                 const PMString& fieldName) const override;
    bool16 CanSelectTextBetweenMarkers() const override;
    ErrorCode SelectTextBetweenMarkers() const override;
    bool16 CanGetFieldData() const override;
    ErrorCode GetFieldData(TBRuleFieldData& data, PMString& projectName, PMString& key, PMString& fieldName,
                           InDesign::TextRange& range) const override;
    bool16 CanSetFieldData() const override { return CanGetFieldData(); }
    ErrorCode SetFieldData(const TBRuleFieldData& data) const override;
    ErrorCode InsertTabularData(ITBTabularData* data) const override;
    bool16 CanCopyAndRepeat() const override;
    ErrorCode CopyAndRepeat(ITBProductGroupWrapper* wrapper) const override;
    bool16 CanAutoPickup() const override;
    ErrorCode AutoPickup(ITBProject* project, const PMString& pickupText1, const PMString& pickupText2,
                         int16 flag) const override;
    ErrorCode AutoPickupPrototype(PMString& prototype) const override;
    ErrorCode SelectRelated() const override;

    // What a text selection does not support.
    ErrorCode CreateVersion(const PMString&) const override { return kSuccess; }
    ErrorCode AddRemoveVersion(const PMString&, int16) const override { return kSuccess; }
    ErrorCode SelectRelatedVersion() const override { return kSuccess; }
    ErrorCode GetSelectedFrames(UIDList&) const override { return kSuccess; }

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

    ErrorCode GetSelectedFieldsFromTable(const PMString& projectName, K2Vector<TBProjectProductField>& fields) const;
    ErrorCode GetSelectedFieldsFromTextSelection(const PMString& projectName, K2Vector<TBProjectProductField>& fields,
                                                 ITextModel* story, const RangeData& range) const;
    static void GetSelectedFieldStringsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields,
                                                         ITextModel* story, const RangeData& range);

    // Product tables: the selected products below `wrapper` (itself included); the node
    // whose children become the rows (the parent of the first selected product); the
    // cells filled from `area` on, one product per row or, in a one-row area, along it.
    static int32 GetNumberOfRowsToInsert(ITBProductGroupWrapper* wrapper);
    static ITBProductGroupWrapper* GetInsertionLevel(ITBProductGroupWrapper* wrapper);
    ErrorCode InsertTheseProductsIntoThisTable(ITBProductGroupWrapper* level, ITableModel* table,
                                               const GridArea& area, PMString& errorText) const;
    // The selection replaced by a new table of the level's products.
    ErrorCode FillNewTable(ITextModel* story, const RangeData& range, ITBProductGroupWrapper* level, int32 rows,
                           int32 columns, const PMReal& columnWidth, const PMReal& totalWidth, bool withHeadings,
                           PMString& errorText) const;
    // The column width (40 pt, or the width of the frame showing the index shared out, at
    // least 3 pt) and the frame's width; `totalWidth` is left alone without a frame.
    void CalculateCellDimensions(ITextModel* story, int32 textIndex, int32 rows, int32 columns,
                                 PMReal& columnWidth, PMReal& totalWidth) const;
    // A new table anchored at the index (one reference), or null with nothing made.
    ITableModel* CreateNewTable(ITextModel* story, int32 textIndex, int32 headerRows, int32 bodyRows,
                                int32 footerRows, int32 columns, const PMReal& rowHeight,
                                const PMReal& columnWidth) const;
    // The columns in the proportions of the panel's columns across `totalWidth`.
    bool16 ResizeColumns(const UIDRef& table, const PMReal& totalWidth, ITBProductGroupWrapper* level) const;
    bool16 ResizeColumns(const UIDRef& table, const PMReal& totalWidth, const K2Vector<int32>& widths) const;
    bool16 InsertColumnHeadings(ITableModel* table, ITBProductGroupWrapper* level) const;
    static void CalculateRealColumnWidths(const PMReal& totalWidth, const K2Vector<int32>& widths,
                                          K2Vector<PMReal>& result);
    static int32 GetTotalWidth(const int32* widths, size_t count);

    // Character styles of the fields placed: whether the document has the definition's
    // style (an empty name always passes), and the user's answer when it does not.
    bool16 CharStylesheetExists(ITBFieldDefinition* definition) const;
    bool16 PreflightCharStyleSheet(ITBFieldDefinition* definition) const;
    bool16 PreflightCharStyleSheets(ITBProductGroupWrapper* wrapper) const;
    bool16 PreflightCharStyleSheets(K2Vector<ITBFieldDefinition*>& definitions) const;
    // Appends `name` unless the list holds it already, compared ignoring case.
    static void AppendToMissingStylesheetList(K2Vector<PMString>& list, const PMString& name);
};
