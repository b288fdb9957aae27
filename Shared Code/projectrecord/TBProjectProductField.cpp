/*
 * Holds a project, a record and a field by reference count, with a tabular key beside them, and
 * answers questions that need them together. Construction, copying and assignment go through the
 * three setters, which keep the counts balanced; moving hands the pointers over instead. The
 * tabular calls first fetch the field's table through one private query, which checks that the
 * members are set and passes on a reference the caller must release.
 */
#include "TBProjectProductField.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"
#include "TBRefCountedPtr.h"

#include <utility>

TBProjectProductField::TBProjectProductField(ITBProject* project, ITBRecord* record, ITBField* field)
{
    SetProject(project);
    SetProduct(record);
    SetField(field);
}

TBProjectProductField::TBProjectProductField(ITBProject* project, ITBRecord* record, ITBField* field,
                                             const PMString& tabularKey)
    : TBProjectProductField(project, record, field)
{
    fTabularKey = tabularKey;
}

// The members start as nil, so the setters reached through the assignment release nothing and only
// take new references.
TBProjectProductField::TBProjectProductField(const TBProjectProductField& other) : ITBProjectProductField()
{
    operator=(other);
}

// No count changes here: the pointers move across and the other is left with nil, so its
// destructor has nothing to release.
TBProjectProductField::TBProjectProductField(TBProjectProductField&& other) noexcept
    : ITBProjectProductField(),
      fProject(std::exchange(other.fProject, nullptr)),
      fProduct(std::exchange(other.fProduct, nullptr)),
      fField(std::exchange(other.fField, nullptr)),
      fTabularKey(std::move(other.fTabularKey))
{
}

TBProjectProductField::~TBProjectProductField()
{
    Reset();
}

// Compares the three objects by address and the key by value: two distinct record objects with the
// same content are unequal.
bool16 TBProjectProductField::operator==(const ITBProjectProductField& other) const
{
    return fProject == other.GetProject() && fProduct == other.GetProduct() && fField == other.GetField() &&
                   fTabularKey == other.GetTabularKey()
               ? kTrue
               : kFalse;
}

ITBProjectProductField& TBProjectProductField::operator=(const ITBProjectProductField& other)
{
    SetProject(other.GetProject());
    SetProduct(other.GetProduct());
    SetField(other.GetField());
    fTabularKey = other.GetTabularKey();
    return *this;
}

TBProjectProductField& TBProjectProductField::operator=(const TBProjectProductField& other)
{
    operator=(static_cast<const ITBProjectProductField&>(other));
    return *this;
}

// Only the three objects are let go; the tabular key keeps its value.
void TBProjectProductField::Reset()
{
    ReleaseProject();
    ReleaseProduct();
    ReleaseField();
}

void TBProjectProductField::SetProject(ITBProject* project)
{
    // Without this test, setting the held project again would release it first, and if that was
    // the last reference the AddRef below would touch a destroyed object. The other two setters
    // rely on the same test.
    if (project == fProject) return;
    ReleaseProject();
    if (project) project->AddRef();
    fProject = project;
}

void TBProjectProductField::SetProduct(ITBRecord* record)
{
    if (record == fProduct) return;
    ReleaseProduct();
    if (record) record->AddRef();
    fProduct = record;
}

void TBProjectProductField::SetField(ITBField* field)
{
    if (field == fField) return;
    ReleaseField();
    if (field) field->AddRef();
    fField = field;
}

void TBProjectProductField::ReleaseProject()
{
    if (fProject) fProject->Release();
    fProject = nullptr;
}

void TBProjectProductField::ReleaseProduct()
{
    if (fProduct) fProduct->Release();
    fProduct = nullptr;
}

void TBProjectProductField::ReleaseField()
{
    if (fField) fField->Release();
    fField = nullptr;
}

void TBProjectProductField::ResolveToDataRecord()
{
    if (!fField || !fProduct) return;
    // The owner is not released here; SetProduct takes a reference of its own. A nil owner differs
    // from the held record, so it empties the member.
    ITBRecord* owner = fProduct->Resolve(fField->GetName());
    if (owner != fProduct) SetProduct(owner);
}

ITBTabularData* TBProjectProductField::QueryTabularData() const
{
    if (!fField || !fProduct || !fProject) return nullptr;
    const ITBFieldDefinition* definition = fField->GetFieldDefinition();
    if (!definition || definition->GetType() != ITBFieldDefinition::kTabular) return nullptr;
    int32 status = 0;
    PMString error;
    ITBTabularData* data = fField->QueryTabularData(fProject, fProduct, status, error, 0);
    // A table may come back together with a non-zero status. It counts as a failure, and its
    // reference has to be given back here because the caller sees only nil.
    if (data && status != 0) {
        data->Release();
        return nullptr;
    }
    return data;
}

int16 TBProjectProductField::ResolveLinkedTabularField(const PMString& link)
{
    TBRefCountedPtr<ITBTabularData> data(QueryTabularData(), kFalse);
    if (!data) return 0;
    // The answer is collected in a separate value, so a failed lookup leaves the held members
    // untouched. Its own references end with this scope, after the setters have taken theirs.
    TBProjectProductField resolved;
    if (!data->ResolveLinkedTabularField(link, *this, resolved)) return 0;
    SetProject(resolved.GetProject());
    SetProduct(resolved.GetProduct());
    SetField(resolved.GetField());
    return 1;
}

int16 TBProjectProductField::ResolveTabularFieldFirstCell(PMString& command)
{
    TBRefCountedPtr<ITBTabularData> data(QueryTabularData(), kFalse);
    if (!data || data->RowCount() < 1) return kFalse;
    const ITBTabularData::IRow* row = data->GetRow(0);
    const ITBTabularData::ICell* cell = row ? row->GetCell(0) : nullptr;
    if (!cell) return kFalse;
    // From here the caller's text is overwritten, even by an empty command that makes the answer
    // false; the earlier exits leave it alone.
    command = cell->GetCommand();
    return command.IsEmpty() ? kFalse : kTrue;
}

// The return value is an error flag, not the answer: 0 means `placed` can be read. A field that is
// not placed gives 0 with `placed` 0, a missing field gives 1.
int16 TBProjectProductField::GetPlaced(int16& placed)
{
    placed = 0;
    if (fTabularKey.IsEmpty()) {
        if (!fField) return 1;
        placed = fField->IsPlaced() ? 1 : 0;
        return 0;
    }
    if (!fProduct || !fProject || !fField) return 1;
    int16 unused = 0;
    if (!fProject->GetTabularFieldPlacedStatus(fProduct, fField, fTabularKey, unused)) return 1;
    placed = 1;
    return 0;
}
