#pragma once
// Proposes a field definition for one column of records whose fields have no definitions
// yet: text, whole numbers or prices, a numeric format from the workspace's format list,
// whether the values can serve as a key, and the column's name; then gives every value
// of the column that definition.
//
// The values are borrowed: the records of the analysed list must outlive the analysis.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class ITBField;
class ITBFieldDefinition;
class ITBRecordList;

class ColumnDataAnalysis {
public:
    ColumnDataAnalysis(int16 firstRowIsHeader, int16 textOnly, int16 checkUniqueness);
    ~ColumnDataAnalysis();
    ColumnDataAnalysis(const ColumnDataAnalysis&) = delete;
    ColumnDataAnalysis& operator=(const ColumnDataAnalysis&) = delete;

    // Collects field `column` of every record, adding empty fields to short records.
    void BuildFromRecordList(ITBRecordList* list, int16 column);
    // The proposed definition, still held by the analysis (a caller that keeps it takes
    // its own reference), or nil when the column has no values. Each run replaces the
    // definition of the previous one.
    ITBFieldDefinition* AnalyseData();

    void PopulateFieldsWithColumnType();
    void UpdateDefinition();
    void _DetermineUniqueness();
    void _DetermineType();

    void SetUnique(int16 unique) { fUnique = unique; }
    int16 GetUnique() const { return fUnique; }
    const PMString& GetName() const { return fName; }

    // 2 for a whole number, 0 otherwise.
    int16 IsInteger(ITBField* field);
    // 2 for a price, 0 otherwise; remembers the currency symbol met.
    int16 IsPrice(ITBField* field);
    // 1 for a whole number, 3 for a price, 0 otherwise.
    int16 DetermineContent(ITBField* field);

    // Less-than of two fields by raw content, without regard to case.
    static bool FieldListCompareProc(ITBField* a, ITBField* b);

private:
    void ReleaseDefinition();

    K2Vector<ITBField*> fValues;
    int16 fUnique = 0;
    uint64 fNonNumericCount = 0;
    uint64 fPriceCount = 0;
    uint64 fIntegerCount = 0;
    PMString fName;
    int16 fFirstRowIsHeader = 0;
    int16 fColumn = 0;
    ITBFieldDefinition* fDefinition = nullptr;
    PMString fCurrencySymbol;
    int16 fTextOnly = 0;
    int16 fCheckUniqueness = 0;
    bool fHeaderTaken = false;  // the header row has been removed from fValues
};
