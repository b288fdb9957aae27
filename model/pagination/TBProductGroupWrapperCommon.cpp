#include "TBProductGroupWrapperCommon.h"

#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "TBRefCountedList.h"

TBProductGroupWrapperCommon::~TBProductGroupWrapperCommon()
{
    if (fRootProject) fRootProject->Release();
    if (fView) fView->Release();
}

void TBProductGroupWrapperCommon::SetDSV(ITBDSV* view)
{
    // The new reference first: `view` may be the one this node holds.
    if (view) view->AddRef();
    if (fView) fView->Release();
    fView = view;
}

int32 TBProductGroupWrapperCommon::IndexPosition() const
{
    if (!fParent) return -1;
    for (int32 i = 0; i < fParent->Length(); ++i) {
        if (fParent->GetByIndex(static_cast<uint32>(i)) == this) return i;
    }
    return -1;
}

ITBProject* TBProductGroupWrapperCommon::GetRootProject() const
{
    if (fRootProject) return fRootProject;
    return fParent ? fParent->GetRootProject() : nullptr;
}

void TBProductGroupWrapperCommon::SetRootProject(ITBProject* project)
{
    // The new reference first: `project` may be the one this node holds.
    if (project) project->AddRef();
    if (fRootProject) fRootProject->Release();
    fRootProject = project;
}

void TBProductGroupWrapperCommon::SetSelectedColumns(const K2Vector<int32>& columns)
{
    fSelectedColumns = columns;
}

int32 TBProductGroupWrapperCommon::CountSelectedFields() const
{
    if (fSelectedColumns) return fSelectedColumns->Length();
    return fParent ? fParent->CountSelectedFields() : 0;
}

int32 TBProductGroupWrapperCommon::GetNthSelectedFieldIndex(int32 n) const
{
    if (!fSelectedColumns) return fParent ? fParent->GetNthSelectedFieldIndex(n) : -1;
    if (n < 0 || n >= fSelectedColumns->Length()) return -1;
    return (*fSelectedColumns)[n];
}

void TBProductGroupWrapperCommon::SetSelectedColumnWidths(const K2Vector<int32>& widths)
{
    fSelectedColumnWidths = widths;
}

int32 TBProductGroupWrapperCommon::GetNthSelectedColumnWidth(int32 n) const
{
    if (!fSelectedColumnWidths) return fParent ? fParent->GetNthSelectedColumnWidth(n) : 0;
    if (n < 0 || n >= fSelectedColumnWidths->Length()) return 0;
    return (*fSelectedColumnWidths)[n];
}

namespace {

// Depth first, a node before its children; stops once `firstOnly` found one.
void CollectSelectedRecordWrappers(ITBProductGroupWrapper* node, TBRefCountedList<ITBProductGroupWrapper>& found,
                                   bool firstOnly)
{
    if (!node || (firstOnly && found.Length() > 0)) return;
    if (node->GetType() == ITBProductGroupWrapper::kRecordWrapper && node->GetSelected()) found.Append(node);
    for (int32 i = 0; i < node->Length(); ++i)
        CollectSelectedRecordWrappers(node->GetByIndex(static_cast<uint32>(i)), found, firstOnly);
}

}  // namespace

ITBProductGroupWrapper* TBProductGroupWrapperCommon::FindFirstSelectedWrapper()
{
    TBRefCountedList<ITBProductGroupWrapper> found;
    CollectSelectedRecordWrappers(this, found, true);
    // Borrowed: the tree keeps the node alive.
    return found.GetAt(0);
}

TBRefCountedList<ITBProductGroupWrapper>* TBProductGroupWrapperCommon::GetListOfSelectedWrappers(
    TBRefCountedList<ITBProductGroupWrapper>* list)
{
    TBRefCountedList<ITBProductGroupWrapper>* into = list ? list : new TBRefCountedList<ITBProductGroupWrapper>;
    CollectSelectedRecordWrappers(this, *into, false);
    return into;
}

int32 TBProductGroupWrapperCommon::GetFieldType(const PMString& name, int16) const
{
    const ITBField* field = GetFieldByNameIgnoringWhiteSpace(name);
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition ? definition->GetType() : ITBFieldDefinition::kAlpha;
}

int32 TBProductGroupWrapperCommon::GetSpecialFieldNameContent(const PMString&, PMString&, PMReal&,
                                                              PMString* error) const
{
    if (error) *error = PMString("GetSpecialFieldNameContent is not available yet", PMString::kDontTranslateDuringCall);
    return 1;
}
