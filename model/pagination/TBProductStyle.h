#pragma once
// The product template (ITBProductStyle): given the template's items and the product or group
// they are placed for, it fills them with that product's data and leaves the populated items
// in its list for the caller. Tables grow downwards, are filled without expansion or are
// widened by copies of their columns; the operations that come with later parts of the
// templates fail, named.

#include "ITBProductStyle.h"
#include "TBRuleHandler.h"
#include "TBScriptLabels.h"
#include "TBTableRowOptions.h"
#include "TBTemplateFrameFitting.h"

#include "base/GridArea.h"
#include "base/K2Vector.h"
#include "base/TableTypes.h"
#include "base/PMPoint.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

#include <memory>
#include <vector>

class IDataBase;
class IFormField;
class ITBPageItemData;
class ITBTagBoundsAttrData;
class TBPopulateFieldSpecProcessor;
class TBHostTableColumn;
struct TBColumnOrRowRecords;
using TBMatrixEntries = K2Vector<TBColumnOrRowRecords>;
class TBHostTableRow;
class RangeProgressBar;

class TBProductStyle : public CPMUnknown<ITBProductStyle> {
public:
    explicit TBProductStyle(IPMUnknown* boss);
    ~TBProductStyle() override;

    void Initialise(const UIDList& items, ITBProductGroupWrapper* product, eUsageContext context, eProcessFlags flags,
                    bool16 growAndFlow, eMergeType mergeType) override;
    void Initialise(const UIDList& items, eUsageContext context) override;
    void SetApplyPositionCodes(bool16 apply) override { fApplyPositionCodes = apply; }
    void SetNoExpansion(bool16 noExpansion) override { fNoExpansion = noExpansion; }
    bool16 ApplyPostPaginationRules(IHierarchy* item, ITBProductGroupWrapper* product, PMString* error) override;
    ErrorCode PopulateAndApplyPaginationRules(PMString* error) override;
    UIDList GetUIDList() const override { return fItems; }
    // Fills the table where it stands, adding no row or column: header, body and footer rows
    // with the whole product; collapses with `collapse`, merges every section and applies the
    // column attributes with `merge`. 1, or 0 when a section's population failed. A template
    // never initialised (the tabular data's prototype filler) fills only the specifiers that
    // name a tabular cell (by the record and field IDs on their start marker) with that cell
    // of the product's tabular data: 1 when it filled any.
    int32 PopulateTableNoExpansion(ITableModel* table, ITBProductGroupWrapper* product, bool16 collapse, bool16 merge,
                                   ITBPaginationPageItemAttributes* attributes) override;
    // Widens the table by `copies` columns at its end, copies of its body columns (those
    // after the `headerColumns` left header columns, taken in turn). 0; 1 when there is no
    // body column; the error code of a failed copy, the copies before it staying.
    ErrorCode CreateMatrixTable2(ITableModel* table, int32 copies, bool16 headerColumns) override;
    ErrorCode ReleaseAnchoredObjects(PMString* error) override;
    bool16 PopulateTextRange(ITextModel* model, int32 start, int32 length, PMString* error) override;
    // The template items `product` needs, each whole item where all its children are needed;
    // changes nothing.
    void GetBoxesToCopy(ITBProductGroupWrapper* product, UIDList& boxes) override;
    // Deletes, from the end of the range, every paragraph that only empty fields (or an empty
    // field picture frame) made, with one return; false when a deletion failed.
    bool16 RemoveEmptyFieldParas(ITextModel* model, int32 start, int32 length, eRemoveType removal) override;
    // Grows the text frame down to its page's bottom (within the template's depth limits,
    // rounded to its fitting multiple) and shrinks it to its text: `overset` whether text is
    // still left over, `full` whether the frame shows no character. With merge type 1 the
    // tables of the text it shows are merged vertically within the page and the frame fitted
    // again. Once its text fits, its marked anchored frames are released and an emptied
    // releasing frame deleted. A failed fitting leaves the frame and sets `error`.
    bool16 ProcessGrowAndFlow(const UIDRef& item, bool16& overset, bool16& full, eMergeType mergeType, PMString& error,
                              ITBProductGroupWrapper* product) override;
    ErrorCode ApplyTarnolyPaginationRules(const UIDRef& item, ITBProject* project, ITBRecord* record,
                                          PMString* error = nullptr) override;
    ErrorCode ProcessHierarchy_ApplyRuleSet(IHierarchy* frame, ITBProductGroupWrapper* product,
                                            PMString* error = nullptr) override;
    // Frees the frames anchored in every marked frame of the item's tree (anchored ones
    // included); the freed frames join the item list. A release that fails leaves its frame.
    void ReleaseAnchorsWalkHierarchy(IHierarchy* item) override;
    // Ungroups the group; when the item list holds it, its children take its place at the
    // list's end. A refused ungroup leaves everything as it was.
    void DoUngroup(const UIDRef& item) override;
    bool16 HasKeepWithNextOverride() override { return fKeepWithNextOverride; }
    eProcessFlags GetProcessFlags() override { return fProcessFlags; }
    void SetUIDList(const UIDList& items) override { fItems = items; }

    bool16 GetApplyPositionCodes() const { return fApplyPositionCodes; }
    bool16 GetNoExpansion() const { return fNoExpansion; }
    ITBProductGroupWrapper* GetProduct() const { return fProduct; }
    eUsageContext GetUsageContext() const { return fUsageContext; }

    // The walk of one template item and its children with the product chosen for it;
    // `apply` says whether its position code may choose that product.
    void ProcessHierarchy(const UIDRef& item, ITBProductGroupWrapper* product, bool16 apply);
    void ProcessHierarchy(IHierarchy* item, ITBProductGroupWrapper* product, bool16 apply);
    // Deletes the item; a group left with one child gives it its place (and its rule).
    // False when the host refused, the item list then unchanged.
    bool16 ActionDelete(IHierarchy* item);
    bool16 IsGrowAndFlow(IHierarchy* item) const;
    // ProcessGrowAndFlow's work, raising what fails inside.
    bool16 GrowAndFlow(const UIDRef& item, bool16& overset, bool16& full, eMergeType mergeType, PMString& error,
                       ITBProductGroupWrapper* product);
    void PopulateFrameContent(IHierarchy* item, ITBProductGroupWrapper* product, ITBProductGroupWrapper* givenProduct);
    void ProcessTextRange(ITextModel* model, int32 start, int32 length, ITBProductGroupWrapper* product,
                          ITBPaginationPageItemAttributes* attributes, bool16 applyAttributes);
    ITBProductGroupWrapper* FindImpliedGroup(ITBProductGroupWrapper* product, IHierarchy* item) const;

    // Frames.
    bool16 IsSplineEmpty(IHierarchy* frame) const;
    bool16 IsRuleBox(IHierarchy* item) const;
    void StoreRecordSetData(IHierarchy* item, ITBProductGroupWrapper* wrapper) const;
    bool16 TransferFormattingRule(IHierarchy* source, IHierarchy* target);
    void ProcessMultiColItemBoss(const UIDRef& textItem, ITBProductGroupWrapper* wrapper);
    void ProcessGraphicFrame(IHierarchy* frame, ITBPageItemData* tagData, ITBProductGroupWrapper* wrapper);
    void ProcessFormField(IHierarchy* frame, IFormField* field, ITBProductGroupWrapper* wrapper);

    // Text.
    void ProcessTextModelRange(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start, int32 length);
    int32 ProcessTextModelRange_ZeroSpaceNoBreak(ITextModel* model, int32 start, int32 position,
                                                 TBPopulateFieldSpecProcessor& processor);
    void ProcessTextModelRange_ProcessAnchoredItem(ITextModel* model, int32 position, UID item,
                                                   ITBProductGroupWrapper* wrapper);
    static ITBTagBoundsAttrData* QueryMarkerDataAt(ITextModel* model, int32 position);
    bool16 ShouldRemoveEmptyFields(ITBPaginationPageItemAttributes* attributes) const;
    bool16 ShouldStripWhiteSpace(ITBPaginationPageItemAttributes* attributes) const;
    bool16 StripWhiteSpace(ITextModel* model, int32 start, int32 length);

    // Repeated frames and items.
    bool16 IsRepeatForFrame(IHierarchy* item) const;
    void ProcessRepeatForFrame(IHierarchy* item, ITBProductGroupWrapper* product);
    void RepeatForEachRecord_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, const PMString& group,
                                         const PMString& field);
    UIDList GetBoxesToCopy(IHierarchy* item, ITBProductGroupWrapper* product);

    // The attributes of the frame that shows a story position (the story's first frame when
    // the position is overset): those of its text and of what is anchored in it. One
    // reference, or nil for a story without frames.
    static ITBPaginationPageItemAttributes* QueryShowingFrameAttributes(ITextModel* model, int32 position);
    // The product an item's position code (neither empty nor "ALL") chooses within `within`
    // when `apply` (and the template's setting) lets codes choose; otherwise `product`, or
    // what a path's steps after its first choose.
    ITBProductGroupWrapper* ChooseByPositionCode(PMString code, ITBProductGroupWrapper* within,
                                                 ITBProductGroupWrapper* product, bool16 apply) const;
    // The product's group of the item's group label, when it is populated with one.
    static ITBProductGroupWrapper* ApplyGroupLabel(IHierarchy* item, ITBProductGroupWrapper* product);
    // Script labels met in the walk and the placed rules among the items, run after it.
    void ProcessTBScript_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, bool16& resizedWidthOnly)
    {
        fScriptLabels.ProcessTBScript_SCRIPTLABEL(item, product, resizedWidthOnly);
    }
    void PostProcess_MarkAsInvalid(UID item) { fScriptLabels.PostProcess_MarkAsInvalid(item); }
    void PostProcessScriptLabels() { fScriptLabels.PostProcessScriptLabels(fDataBase); }
    void PostProcessLUAScriptLabels() { fScriptLabels.PostProcessLUAScriptLabels(fDataBase); }
    TBScriptLabels& GetScriptLabels() { return fScriptLabels; }
    TBRuleHandler& GetRuleHandler() { return fRuleHandler; }
    // Fitting of the template's frames, for its usage context.
    TBTemplateFrameFitting GetFrameFitting() const { return TBTemplateFrameFitting(fUsageContext); }

    // Tables in template text.
    void DeleteTable(const UIDRef& table);
    void PopulateMatrixTable(ITableModel* table, ITBProductGroupWrapper* wrapper, const PMString& label,
                             ITBPaginationPageItemAttributes* attributes);
    void PopulateXSLTable(ITableModel* table, ITBProductGroupWrapper* wrapper, const PMString& label);
    void PopulateTableVertically(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                 ITBPaginationPageItemAttributes* attributes);
    // A column per record, copies of the body columns in turn (the first column, when there
    // are more, filled once with the whole wrapper and kept as the leading one), the template
    // columns then deleted; a table left with nothing is deleted. 1, or 0 when the template
    // columns or header and footer could not be dealt with.
    int16 PopulateTableHorizontally(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                    ITBPaginationPageItemAttributes* attributes);
    // A "resizecolumns" label resizes its columns to their content.
    void ProcessOptionalColumnResizing(const PMString& label, ITableModel* table);
    // A copy of the template column after column `insertion` - 1, filled with the record;
    // `insertion` moves past it. Nothing without a template column.
    void InsertAndPopulateColumn(ITableModel* table, int32& insertion, ITBProductGroupWrapper* wrapper,
                                 ITBPaginationPageItemAttributes* attributes, TBHostTableColumn* templateColumn);
    void PopulateColumn(ITableModel* table, ITBProductGroupWrapper* wrapper,
                        ITBPaginationPageItemAttributes* attributes, TBHostTableColumn* column);
    // The columns keep their total width, shared by their widest text; without any text they
    // keep their widths.
    void ResizeColumnsToFitContent(ITableModel* table, int32 first, int32 count, int16 includeHeader);
    // Matrix tables: the label's rows and columns crossed over the product's records (its
    // "groupname" group's, which must exist: TBError 0x53533 naming it), split into copies of
    // the template by "maxColumns", sized, merged, copied and stroked as the label says; a
    // table without a row or a column to show is deleted.
    // One table from the entries (pruned of those without a record on the other axis): a copy
    // of the body columns per column and of a template row per row, every cell showing the
    // first record its column and row share, header columns, corners, heads and feet too, the
    // template's own body columns and rows deleted. 0; kTBMatrixTableDeletedCode when the table
    // was deleted for having nothing to show; the host's code of a failed template deletion.
    // TBError 0x5355D when the header columns leave no body column.
    ErrorCode CreateMatrixTableWithThrow(ITableModel* table, TBMatrixEntries rows, TBMatrixEntries columns,
                                         int16 headerColumns, int16 headerColumnsOnRight,
                                         const PMString& emptyCellStyle, const PMString& emptyCellContent,
                                         ITBPaginationPageItemAttributes* attributes);
    std::vector<std::shared_ptr<TBHostTableColumn>> CreateMatrixTableColumnsWithThrow(ITableModel* table,
                                                                                      const TBMatrixEntries& rows,
                                                                                      TBMatrixEntries& columns,
                                                                                      const ColRange& bodyColumns);
    std::vector<std::shared_ptr<TBHostTableRow>> CreateMatrixTableRows(ITableModel* table, TBMatrixEntries& rows,
                                                                       const TBMatrixEntries& columns);
    // Each anchor cell of the area, filled with the record; without one, its text replaced by
    // the empty-cell content (attribute characters kept) or emptied, and the empty-cell style
    // applied. A cell holding nothing is left alone. The text options are the table's
    // `attributes` (those of the frame that shows its anchor) for every cell, as in the other
    // template tables; without them each cell asks for the frame showing it.
    void PopulateCell(ITableModel* table, const GridArea& area, ITBProductGroupWrapper* record,
                      const PMString& emptyCellStyle, const PMString& emptyCellContent,
                      ITBPaginationPageItemAttributes* attributes);
    void PopulateCell(ITableModel* table, const GridAddress& cell, ITBProductGroupWrapper* record,
                      const PMString& emptyCellStyle, const PMString& emptyCellContent,
                      ITBPaginationPageItemAttributes* attributes);
    // The records of the product, one populated copy of the scratch text each, into the story.
    void RepeatForEachRecord_SCRIPTLABEL_WalkHier(ITBProductGroupWrapper* product, class TBTemporaryTextModel& scratch,
                                                  ITextModel* story, const PMString& group, const PMString& field);
    bool16 RepeatForEachRecord_GraphicFrame(IHierarchy* frame, ITBProductGroupWrapper* product, const PMString& group,
                                            const PMString& field);

    // The commands of an item's script label that act while it is populated, with the
    // product's fields: each raises 0x53568 with its command word and the inner message.
    // "move" puts the item at the offsets (from the template's top-left corner) its fields
    // give; a failure leaves the template where it was.
    void MoveTo_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void ResizeTo_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command,
                              bool16& resizedWidthOnly);
    void ImageResize_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void Rotate_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void ImageOffset_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void ObjectStyle_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void Scale_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    // New image and text frames round the item, in the layout written for the number of
    // its counted fields that have content, grouped with it.
    void ZorvImages_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    // The picture anchored in the item's story once per image file its field lists.
    void ImportIMAGES_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command);
    void ImportImages(ITBProductGroupWrapper* product, ITextModel* story, int32 start, int32 length,
                      const PMString& fieldName, const std::vector<PMString>& files);
    // The top-left corner of all the template's items, pasteboard coordinates.
    PMPoint FindTopLeftPoint() const;
    // The separator of a field's list ("\r\n", "\r", "\n" or none) and its escape.
    static PMString RepearForEachRecord_DetermineDelim(const PMString& content, PMString* escape = nullptr);
    // PARTSTR('field',n,'escape').
    static PMString RepearForEachRecord_BuildPARTSTRCommand(const PMString& field, int32 n, const PMString& escape);

    // What an operation of a later part of the templates answers: the failure, named.
    [[noreturn]] static void NotYet(const char* operation);

private:
    void CleanUp();
    bool16 DeleteReleasingFrames();
    bool16 DeleteReleasingFrame(IHierarchy* item);
    bool16 UngroupWalkHierarchy(IHierarchy* item);
    // Whether the item (or one below it) asks for its anchored frames to be released.
    static bool16 AsksForRelease(IHierarchy* item);

    IDataBase* fDataBase = nullptr;
    UIDList fItems;
    ITBProductGroupWrapper* fProduct = nullptr;  // one reference, from Initialise to CleanUp
    std::vector<UID> fPopulatedStories;
    bool16 fApplyPositionCodes = kTrue;
    bool16 fGrowAndFlow = kFalse;
    eUsageContext fUsageContext = 1;
    eMergeType fMergeType = 0;
    eProcessFlags fProcessFlags = 0;
    bool16 fNoExpansion = kFalse;
    bool16 fKeepWithNextOverride = kFalse;
    TBScriptLabels fScriptLabels{this};
    TBRuleHandler fRuleHandler{this};

    // Template tables: the cells and rows of every kind of table, the collections of template
    // rows and columns, merging, collapsing and deletion, and vertical population.
public:
    // Thrown inside a table population when the user cancels its progress bar.
    class TBProductStyleCancelledException {};
    class TBHostTableRowCollection;
    class TBTableStructure;
    class TBHostTableColumns;

    // The position index of a cell's script label ("<tbscript>" cell data); empty for a short
    // label or one whose cell data cannot be read.
    static PMString GetPositionIndexFromScriptLabel(const PMString& label);
    // Fills each cell of the area once, at its anchor: a cell whose label names a position is
    // filled with the record it chooses within `wrapper` (the others with `wrapper` itself),
    // its cell-style field applied again, its text populated and a tagged graphic cell's frame
    // walked. 0; failures throw TBError.
    int32 PopulateCells(ITableModel* table, const GridArea& area, ITBProductGroupWrapper* wrapper,
                        ITBPaginationPageItemAttributes* attributes);
    int32 PopulateRow(const TBHostTableRow& row, ITBProductGroupWrapper* wrapper,
                      ITBPaginationPageItemAttributes* attributes);
    // The logical rows of the range; 1 as soon as one answers non-zero, else 0.
    int32 PopulateRange(ITableModel* table, const RowRange& rows, ITBProductGroupWrapper* wrapper,
                        ITBPaginationPageItemAttributes* attributes);
    // The table's header (footer) rows, merged after with `merge`.
    int32 PopulateHeader(ITableModel* table, ITBProductGroupWrapper* wrapper,
                         ITBPaginationPageItemAttributes* attributes, int16 merge);
    int32 PopulateFooter(ITableModel* table, ITBProductGroupWrapper* wrapper,
                         ITBPaginationPageItemAttributes* attributes, int16 merge);
    // The rows that `section` answers (GetHeaderRows, GetFooterRows), merged after with `merge`.
    int32 PopulateSection(ITableModel* table, RowRange (ITableModel::*section)() const, ITBProductGroupWrapper* wrapper,
                          ITBPaginationPageItemAttributes* attributes, int16 merge);
    bool16 GetRememberedStyles() const { return fRememberedStyles; }

    // Collapses the table's collapsible rows and columns; true when the table itself went.
    bool16 HandleCollapsing(ITableModel* table) const;
    // Merges the range's cells as their options ask, across each row and, for two rows or
    // more, down the columns (the latter as the merge type and usage context allow); `rows`
    // keeps covering the same rows when merges take some away.
    void MergeCells(ITableModel* table, RowRange& rows, ITBPaginationPageItemAttributes* attributes);
    // MergeCells on the header rows, then the body rows, then the footer rows, each section
    // taken as the merges before it left the table.
    void MergeSections(ITableModel* table, ITBPaginationPageItemAttributes* attributes);
    void MergeCellsHoriz(ITableModel* table, RowRange& rows);
    void MergeCellsVert(ITableModel* table, RowRange& rows, ITBPaginationPageItemAttributes* attributes);
    void ApplyMergeVertAttribute(ITableModel* table, RowRange& rows, ITBPaginationPageItemAttributes* attributes);
    // 0, or the host's error code (its global error cleared).
    ErrorCode DeleteTableRows(ITableModel* table, const RowRange& rows) const;
    // The whole table with its anchor character; TBError when the host refuses.
    void DeleteTable(ITableModel* table);

    // The template row for one wrapper of the key's kind (TBTemplateTableRows.h), the
    // collection's cycle restarted for a wrapper that is its parent's first child; nil when
    // the template has no such row.
    TBHostTableRow* GetNextRow(TBTableStructure& structure, ITBProductGroupWrapper* wrapper, const PMString& groupName,
                               TBTableRowOptions::eRowType rowType,
                               TBTableRowOptions::ePopulateWith populateWith) const;
    // The logical columns of `columns` (all the table's when nil), and the list that hands
    // them out in turn.
    void GetBodyColumns(ITableModel* table, K2Vector<TBHostTableColumn>& out, const ColRange* columns = nullptr) const;
    TBHostTableColumns InspectTableStructureForHorizontalPopulation(ITableModel* table,
                                                                    const ColRange* columns = nullptr) const;

    // Vertical population, one wrapper point at a time: each answers the rows it produced
    // for its parent to merge, `insertion` the row the next copy goes before. A cancelled
    // progress bar throws TBProductStyleCancelledException.
    RowRange ProcessWrapperPoint(ITableModel* table, TBTableStructure& structure, ITBProductGroupWrapper* wrapper,
                                 int32& insertion, RangeProgressBar* bar, uint32& progress,
                                 ITBPaginationPageItemAttributes* attributes);
    // A group or relational level: header, group row, children (`onlyChild` alone when
    // given), footer, then the group's merge command.
    RowRange ProcessWrapperPointLevelOrGroup(ITableModel* table, TBTableStructure& structure,
                                             ITBProductGroupWrapper* level, int32& insertion, RangeProgressBar* bar,
                                             uint32& progress, ITBPaginationPageItemAttributes* attributes,
                                             ITBProductGroupWrapper* onlyChild);
    RowRange ProcessWrapperPointRecord(ITableModel* table, TBTableStructure& structure, ITBProductGroupWrapper* wrapper,
                                       int32& insertion, RangeProgressBar* bar, uint32& progress,
                                       ITBPaginationPageItemAttributes* attributes,
                                       TBTableRowOptions::ePopulateWith populateWith);
    RowRange ProcessWrapperPointRelationalRecord(ITableModel* table, TBTableStructure& structure,
                                                 ITBProductGroupWrapper* wrapper, int32& insertion,
                                                 RangeProgressBar* bar, uint32& progress,
                                                 ITBPaginationPageItemAttributes* attributes);
    RowRange ProcessWrapperChildren(ITableModel* table, TBTableStructure& structure, ITBProductGroupWrapper* level,
                                    int32& insertion, RangeProgressBar* bar, uint32& progress,
                                    ITBPaginationPageItemAttributes* attributes);
    RowRange InsertGroupHeaderFooter(ITableModel* table, int32& insertion, TBTableRowOptions::eRowType rowType,
                                     ITBProductGroupWrapper* wrapper, const PMString& groupName,
                                     TBTableStructure& structure, ITBPaginationPageItemAttributes* attributes);
    RowRange GetEntireGroupRange(const RowRange& header, const RowRange& children, const RowRange& footer) const;
    // An empty row after the body rows; 0, or 1 when the host refused it.
    ErrorCode InsertDummyRow(ITableModel* table) const;
    // The "{{MERGEtop,bottom}}" of the group's first row: its first and last rows merged in
    // the table's last column, the command text then removed from the group's rows.
    void ProcessMergeCommand(ITableModel* table, const RowRange& rows);

private:
    bool16 fRememberedStyles = kFalse;
};
