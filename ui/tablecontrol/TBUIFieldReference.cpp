/*
 * Keeps three counted references in step with the pointers it stores. Construction, assignment,
 * Reset and the move to another record all go through Hold, so the counts change in one place. Any
 * of the three objects may be null.
 */
#include "TBUIFieldReference.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"

TBUIFieldReference::TBUIFieldReference(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& key)
    : fKey(key)
{
    Hold(project, record, field);
}

bool16 TBUIFieldReference::operator==(const ITBProjectProductField& other) const
{
    return fProject == other.GetProject() && fRecord == other.GetProduct() && fField == other.GetField() &&
           fKey == other.GetTabularKey();
}

ITBProjectProductField& TBUIFieldReference::operator=(const ITBProjectProductField& other)
{
    if (&other == this) return *this;
    // Held before the old ones go: the other may hold the same objects.
    ITBProject* project = other.GetProject();
    ITBRecord* record = other.GetProduct();
    ITBField* field = other.GetField();
    const PMString key = other.GetTabularKey();
    Hold(project, record, field);
    fKey = key;
    return *this;
}

void TBUIFieldReference::Reset()
{
    Hold(nullptr, nullptr, nullptr);
}

void TBUIFieldReference::ResolveToDataRecord()
{
    if (!fField || !fRecord) return;
    ITBRecord* owner = fRecord->Resolve(fField->GetName());
    // Project and field are passed to Hold again: each gains one reference and loses one, so only
    // the record really changes.
    if (owner != fRecord) Hold(fProject, owner, fField);
}

void TBUIFieldReference::Hold(ITBProject* project, ITBRecord* record, ITBField* field)
{
    // If an object is both old and new and this holder has its last reference, the count goes 1,
    // 2, 1; releasing first would take it to 0 and destroy it.
    if (project) project->AddRef();
    if (record) record->AddRef();
    if (field) field->AddRef();
    if (fProject) fProject->Release();
    if (fRecord) fRecord->Release();
    if (fField) fField->Release();
    fProject = project;
    fRecord = record;
    fField = field;
}
