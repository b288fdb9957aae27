#pragma once
// Column widths of populated template tables and copies of matrix tables into other tables:
// the resizing cases a matrix label gives below its "columns" element (the case that fits the
// table's column count best, or the default), the "resizecolumns" label of the other tables,
// widths shared in proportion to the columns' content, and a matrix table copied to the right
// of the last table of its story that carries the label identifier it names. Everything
// changes the document through host commands, inside the caller's command sequence.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITableModel;
class ITextModel;
class ITBXMLClassMapper;

class TBMatrixTableResizing {
public:
    // Appends the source's columns (3 points wide) to the target that carries the
    // identifier, adds the rows it lacks (3 points high) and copies the source's cells from
    // row 0 of the first new column. No target, nothing done. Throws TBError 0x53543 with the
    // column or row after which an insertion failed.
    static void CopyToTableWithScriptLabelID(ITableModel* source, const PMString& identifier);
    // The last table of the story carrying the identifier other than `except`, one reference
    // for the caller; nil when there is none.
    static ITableModel* QueryTableByScriptLabelID(ITextModel* story, const PMString& identifier,
                                                  ITableModel* except = nullptr);
    // The "id" of the table label's "matrixtable" element; empty for a label of 10 characters
    // or fewer, one that is no XML or one without the element or the attribute.
    static PMString GetTableModelScriptLabelID(ITableModel* table);

    // The chosen case of the "resize" element below `columns`, applied.
    static void ProcessMatrixTableColumnResizing(ITableModel* table, ITBXMLClassMapper* columns);
    // The case whose "numberofcolumns" fits the table's column count: one naming it exactly,
    // else the closed range with the highest lower bound holding it, else the open range with
    // the highest lower bound below it; else "default". One reference, or nil for none (and
    // for a case missing a mandatory attribute).
    static ITBXMLClassMapper* ProcessMatrixTableColumnResizing_BestCase(ITBXMLClassMapper* columns, ITableModel* table);
    // Columns "tocontent" get their widest text within "min" and "max"; then the columns
    // "proportionally" share what keeps the table's total width. Throws TBError 0x1915F9 for a
    // column number starting before column 1, the table unchanged.
    static void ProcessMatrixTableColumnResizing_Apply(ITableModel* table, ITBXMLClassMapper* chosen);

    // The copy's columns take the widths of the template's, one by one (a copy is inserted
    // 3 points wide). A width the host refuses leaves that column as it is.
    static void TakeColumnWidths(ITableModel* table, int32 templateColumn, int32 copyColumn, int32 count);

    // A "resizecolumns" label resizes its columns to their content.
    static void ProcessOptionalColumnResizing(const PMString& label, ITableModel* table);
    // The `count` columns from `first` (from 0) keep their total width, shared in proportion
    // to their widest text (header text with `includeHeader`); when none holds any text they
    // keep their widths. Throws TBError with the host's code when a resize fails.
    static void ResizeColumnsToFitContent(ITableModel* table, int32 first, int32 count, int16 includeHeader);
};
