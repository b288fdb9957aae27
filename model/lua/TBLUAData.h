#pragma once
// What a FIELD, RECORD, DATASOURCE, TABLE or DOCUMENT script object stands for: tabular data,
// a data source, a record, a field and an HTML table (any may be nil) and a document. The
// object keeps each counted member alive until Lua collects it, so a record a script still
// holds survives the record set it came from.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"

class ITBField;
class ITBHTMLTable;
class ITBProject;
class ITBRecord;
class ITBTabularData;

class TBLUAData {
public:
    TBLUAData() = default;
    TBLUAData(ITBProject* project, ITBRecord* record, ITBField* field);
    // Its own references to all six.
    TBLUAData(const TBLUAData& other);
    ~TBLUAData();
    TBLUAData& operator=(const TBLUAData&) = delete;

    ITBTabularData* GetTabularData() const { return fTabularData; }
    ITBProject* GetProject() const { return fProject.get(); }
    ITBRecord* GetRecord() const { return fRecord; }
    ITBField* GetField() const { return fField; }
    ITBHTMLTable* GetTable() const { return fTable; }
    const UIDRef& GetDocument() const { return fDocument; }

    void SetTabularData(ITBTabularData* data);
    void SetProject(ITBProject* project);
    void SetRecord(ITBRecord* record);
    void SetField(ITBField* field);
    void SetTable(ITBHTMLTable* table);
    void SetDocument(const UIDRef& document) { fDocument = document; }

private:
    ITBTabularData* fTabularData = nullptr;
    InterfacePtr<ITBProject> fProject;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    ITBHTMLTable* fTable = nullptr;
    UIDRef fDocument;
};
