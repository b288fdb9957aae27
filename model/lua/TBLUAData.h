#pragma once
// What a RECORD or FIELD script object stands for: a data source (may be nil), a record and
// a field (either may be nil). The object keeps each alive until Lua collects it, so a
// record a script still holds survives the record set it came from.

#include "base/BaseTypes.h"
#include "objectmodel/InterfacePtr.h"

class ITBField;
class ITBProject;
class ITBRecord;

class TBLUAData {
public:
    TBLUAData(ITBProject* project, ITBRecord* record, ITBField* field);
    ~TBLUAData();
    TBLUAData(const TBLUAData&) = delete;
    TBLUAData& operator=(const TBLUAData&) = delete;

    ITBProject* GetProject() const { return fProject.get(); }
    ITBRecord* GetRecord() const { return fRecord; }
    ITBField* GetField() const { return fField; }
    void SetField(ITBField* field);

private:
    InterfacePtr<ITBProject> fProject;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
};
