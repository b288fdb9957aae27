/*
 * Keeps counted references to a project, record, field, table and tabular data, with constructors
 * and destructor going through the same setters so that each reference taken is given back once.
 */
#include "TBLUAData.h"

#include "ITBField.h"
#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"

namespace {

// Takes a reference to the new value before the old one goes: setting a member to itself
// keeps it.
template <typename T>
void Replace(T*& member, T* value)
{
    if (value) value->AddRef();
    // The old value is read here, so a member must be null or hold a counted reference before its
    // first set.
    if (member) member->Release();
    member = value;
}

}  // namespace

TBLUAData::TBLUAData(ITBProject* project, ITBRecord* record, ITBField* field)
{
    SetProject(project);
    SetRecord(record);
    SetField(field);
}

// The copy takes references of its own, so either object may go first.
TBLUAData::TBLUAData(const TBLUAData& other) : fDocument(other.fDocument)
{
    SetTabularData(other.fTabularData);
    SetProject(other.GetProject());
    SetRecord(other.fRecord);
    SetField(other.fField);
    SetTable(other.fTable);
}

TBLUAData::~TBLUAData()
{
    // Setting null only releases; fProject is left to its own destructor.
    SetTable(nullptr);
    SetField(nullptr);
    SetRecord(nullptr);
    SetTabularData(nullptr);
}

void TBLUAData::SetTabularData(ITBTabularData* data)
{
    Replace(fTabularData, data);
}

void TBLUAData::SetProject(ITBProject* project)
{
    // This reference is the one fProject then owns.
    if (project) project->AddRef();
    fProject.reset(project);
}

void TBLUAData::SetRecord(ITBRecord* record)
{
    Replace(fRecord, record);
}

void TBLUAData::SetField(ITBField* field)
{
    Replace(fField, field);
}

void TBLUAData::SetTable(ITBHTMLTable* table)
{
    Replace(fTable, table);
}
