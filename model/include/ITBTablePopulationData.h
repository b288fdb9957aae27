#pragma once
// How a table is populated, in memory: the "tbscript" document that a placed table keeps as
// its script label under the host's default key, parsed into typed settings. A host object
// of kTBTablePopulationDataBoss; it is not persistent: create one, hand it the label text
// (SetScriptLabel) and Read, or fill it and Assign it to a table. The tables carry the
// interface too, so that the set-population-data command can name them.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITableModel;
class ITBProductGroupWrapper;
class ITBTabularData;

class ITBTablePopulationData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTABLEPOPULATIONDATA;

    // Which population element the text holds; kLabelOnly is a text that holds none of them.
    enum ePopulationType : int32 { kSimpleTable = 0, kHTMLTable = 1, kTabularField = 2, kLabelOnly = 3 };
    // "updatestrategy": 0 and 1 fill the data into the table in place, 2 replaces the table by
    // a new one built from the data, 3 replaces it by the content of a formatting rule and
    // fills the table found there, 4 repeats the template rows of a prototype table once per
    // data body row. A document update leaves the cells of 2 and 4 to the field walk.
    enum eUpdateStrategy : int32 {
        kPopulateInPlace = 0,
        kPopulateRows = 1,
        kRecreateTable = 2,
        kPopulateFromFormattingRule = 3,
        kPopulatePrototype = 4
    };
    // "expansion" of a simple table.
    enum eExpansion : int32 { kExpandVertically = 0, kExpandHorizontally = 1, kExpandNone = 2 };

    // The "table" element.
    struct TableSettings {
        bool16 fFixedWidth = kTrue;  // "isfixedwidth"
        PMReal fMinWidth = 0;        // "tableminwidth", points, only when not of fixed width
        PMReal fMaxWidth = 0;        // "tablemaxwidth"
        int32 fSpaceAllocation = 0;  // "tablespaceallocation": 0 "evenly", 1 "proportionally"
    };
    // The "htmltable" element.
    struct HTMLTableSettings {
        int32 fSourceType = 0;                // "sourcetype": 0 the wrapper's records as XML, 1 a field, 2 a query
        PMString fQuery;                      // "query" (source type 2)
        int32 fResultType = 0;                // "resulttype" (source type 2)
        PMString fField;                      // "field" (source type 1)
        bool16 fRemoveEmptyColumns = kFalse;  // "removeemptycolumns"
        bool16 fUseDesignHeader = kFalse;     // "usedesignheader"
        bool16 fUseDesignFooter = kFalse;     // "usedesignfooter"
        int32 fStartingColumn = 1;            // "startingcolumn"
        PMString fXSL;                        // the "xsl" child's text
    };
    // The "tabularfield" element.
    struct TabularFieldSettings {
        PMString fFieldName;                     // "fieldname"
        bool16 fUseDesignHeader = kTrue;         // "usedesignheader"
        bool16 fUseDesignFooter = kTrue;         // "usedesignfooter"
        bool16 fVertical = kTrue;                // "vertical"
        int32 fUpdateStrategy = kRecreateTable;  // "updatestrategy"
        bool16 fApplyFilter = kFalse;            // "applyfilter"
        int32 fFilterColumn = 1;                 // "filtercolumn", 1-based
        PMString fFilterValue;                   // "filtervalue"
        PMString fDataSource;                    // "datasource": the project name
        PMString fRecord;                        // "record": the record key
        PMString fRuleName;                      // "rulename": the formatting rule of strategy 3
    };
    // A cell's own settings, kept in the cell's script label ("celldata", "positionindex").
    struct CellData {
        PMString fPreCleansing;      // "precleansing"
        PMString fFormatting;        // "formatting"
        PMString fPostCleansing;     // "postcleansing"
        PMString fCellStyleCommand;  // "cellstylecommand"
        PMString fPositionIndex;     // "index" of "positionindex"
    };

    virtual const PMString& GetScriptLabel() const = 0;
    virtual void SetScriptLabel(const PMString& label) = 0;
    // The text and every group of settings of `other`; not the kind, which the next Read derives.
    virtual void Copy(const ITBTablePopulationData* other) = 0;
    virtual int32 GetType() const = 0;
    virtual void SetType(int32 type) = 0;
    // Parses the text into the settings and the kind. 0, or the error code with `error` saying
    // why (a text that is not XML leaves the settings as they were, the kind kLabelOnly).
    virtual int32 Read(PMString& error) = 0;
    // Makes the text from the settings and the kind. 0, or the error code with `error`.
    virtual int32 Write(PMString& error) = 0;
    virtual TableSettings& GetTableSettings() = 0;
    virtual HTMLTableSettings& GetHTMLTableSettings() = 0;
    virtual int32& GetExpansion() = 0;
    virtual TabularFieldSettings& GetTabularFieldSettings() = 0;
    // A cell label's settings; false (all empty) when it holds none. Labels that are not XML
    // throw TBError.
    virtual bool16 ReadCellData(const PMString& label, CellData& data) = 0;
    virtual bool16 WriteCellData(PMString& label, CellData& data) = 0;

    // Stores the field, data source and record key in the settings and the text on the table.
    // 0, or 1 when the text cannot be written, or the host's code of the failed label command.
    virtual int32 WriteToTable(ITableModel* table, const PMString& dataSource, const PMString& recordKey,
                               const PMString& fieldName) = 0;
    // Fills the table from the tabular field the settings name, of the wrapper's record, by
    // the update strategy: 3 through the formatting rule, 2 by a new table, 4 as a prototype,
    // any other in place (rows or columns); a table filled in place or as a prototype then
    // records the field. 0; 1 (with `error`) when the wrapper lacks the field; the data's own
    // error code when it cannot be made; kTBTableDataMismatchErr when the data has no body
    // rows to show; otherwise the population's code (kTBTableCollapsedErr: the table is gone).
    virtual int32 PopulateTableFromTabularField(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                                PMString& error) = 0;
    // Whether the HTML table's source is a field (source type 1) that the wrapper has and
    // whose definition makes it tabular.
    virtual bool16 IsSourceTabularField(ITBProductGroupWrapper* wrapper) const = 0;
    // Deletes the table, puts a new one for the data where it was anchored, fills it and
    // assigns these settings to it. False, with the table in place, when it cannot be deleted.
    virtual bool16 ReplaceTableWithNewTabularField(ITableModel* table, ITBTabularData* data) = 0;
    // Replaces the table by the content of the document's formatting rule `ruleName` and
    // fills the table found in it, as one undo step. False, with the table as it was, when
    // the rule cannot be found, its content cannot be put in or holds no table.
    virtual bool16 ReplaceAndPopulateFR(ITableModel* table, const PMString& ruleName, ITBTabularData* data) = 0;
    // Writes the settings and stores the text as the table's label, as one undoable step.
    virtual bool16 Assign(ITableModel* table) = 0;
    // Translates a placed product feature table from the first language ("EN", "NL" or
    // "FR"; another code: no stylesheet) into the second and refreshes its values from the
    // wrapper's feature XML, as one undo step. True when done.
    virtual int32 UpdateTORVICK(const PMString& firstLanguage, const PMString& secondLanguage, ITableModel* table,
                                ITBProductGroupWrapper* wrapper) = 0;
    // The same with the two stylesheets given.
    virtual int32 UpdateTORVICK2(const PMString& fromStylesheet, const PMString& toStylesheet, ITableModel* table,
                                 ITBProductGroupWrapper* wrapper) = 0;

    // The source document of an HTML table, by source type: the wrapper's records as XML
    // (0), a field's formatted content (1), the query's result (2). 0, or the error code with
    // `error` saying why.
    virtual int32 GetSourceXML(ITBProductGroupWrapper* wrapper, PMString& xml, PMString& error) = 0;
    // The settings' XSL over `xml` through the XML module; without an XSL, `xml` itself.
    virtual int32 ApplyXSL(const PMString& xml, PMString& result, PMString& error) = 0;
    // Writes `content` to a file of that name in a private temporary folder and opens it in
    // the browser. False when it cannot be written.
    virtual bool16 ShowInBrowser(const PMString& fileName, const PMString& content) = 0;
    // The query of the settings, its placeholders filled from the wrapper's fields, run by
    // the relational module or, for a query starting with a "[connection]", by the ODBC
    // provider.
    virtual int32 ExecuteQuery(ITBProductGroupWrapper* wrapper, PMString& result, PMString& error) = 0;
};
