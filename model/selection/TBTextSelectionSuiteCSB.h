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

#include "TBSelectionSuiteCSB.h"

#include "base/GridAddress.h"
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

    // What a text selection answers whatever the Parts not in this build do.
    ErrorCode CreateVersion(const PMString&) const override { return kSuccess; }
    ErrorCode AddRemoveVersion(const PMString&, int16) const override { return kSuccess; }
    ErrorCode SelectRelatedVersion() const override { return kSuccess; }
    ErrorCode GetSelectedFrames(UIDList&) const override { return kSuccess; }
    // The selected text (empty at a caret) and where it lies; 1 without a text selection.
    ErrorCode GetSelectedText(PMString& text, InDesign::TextRange* range) const override;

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
