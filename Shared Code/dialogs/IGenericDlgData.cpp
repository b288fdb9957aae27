#include "IGenericDlgData.h"

#include <set>

namespace {

void DeleteAll(IGenericDlgData::Controls& controls)
{
    for (ITBGenericDlgData::TBUIControl* control : controls) delete control;
    controls.clear();
}

void CollectReferences(const IGenericDlgData::Controls& controls, std::set<int32>& references)
{
    for (const ITBGenericDlgData::TBUIControl* control : controls) {
        for (int32 reference :
             {control->fCallback, control->fClickCallback, control->fDoubleClickCallback, control->fRowTable})
            if (reference > 0) references.insert(reference);
    }
}

}  // namespace

// The same reference may sit in a row and in its queued addition: each is counted once.
std::set<int32> IGenericDlgData::HeldReferences() const
{
    std::set<int32> references;
    CollectReferences(fControls, references);
    CollectReferences(fPendingChanges, references);
    CollectReferences(fCustomRows, references);
    if (fValidateCallback > 0) references.insert(fValidateCallback);
    return references;
}

void IGenericDlgData::ReleaseReferences()
{
    if (!OwnsReferences()) return;
    for (int32 reference : HeldReferences()) fReleaseReference(fReferenceState, reference);
    fReferenceState = nullptr;
    fReleaseReference = nullptr;
}

void IGenericDlgData::Reset()
{
    ReleaseReferences();
    fTitle.clear();
    fValidateScript.clear();
    fValidateCallback = 0;
    fSize = PMPoint(0, 0);
    fLuaState = nullptr;
    fDialogObserver = nullptr;
    fDialog = nullptr;
    fShown = kFalse;
    fDroppedReferences.clear();
    DeleteAll(fControls);
    DeleteAll(fPendingChanges);
    DeleteAll(fCustomRows);
    ++fChanges;
}

void IGenericDlgData::CopyFrom(const IGenericDlgData& other)
{
    if (&other == this) return;
    const std::set<int32> before = OwnsReferences() ? HeldReferences() : std::set<int32>();
    fLuaState = other.fLuaState;
    fResult = other.fResult;
    fTitle = other.fTitle;
    fSize = other.fSize;
    fDialogObserver = other.fDialogObserver;
    fDialog = other.fDialog;
    fValidateScript = other.fValidateScript;
    fValidateCallback = other.fValidateCallback;
    fShown = other.fShown;
    // Handed on until an owner lets go of them.
    fDroppedReferences = OwnsReferences() ? K2Vector<int32>() : other.fDroppedReferences;
    DeleteAll(fControls);
    ++fChanges;
    for (const ITBGenericDlgData::TBUIControl* control : other.fControls)
        if (ITBGenericDlgData::TBUIControl* copy = ITBGenericDlgData::CopyWidget(*control)) fControls.push_back(copy);
    DeleteAll(fCustomRows);
    for (const ITBGenericDlgData::TBUIControl* row : other.fCustomRows)
        if (ITBGenericDlgData::TBUIControl* copy = ITBGenericDlgData::CopyRow(*row)) fCustomRows.push_back(copy);
    // An owner taking the shown dialog's outcome keeps the references that came with it (rows
    // a callback added) and lets go of those no control holds any more (rows removed).
    if (!OwnsReferences()) return;
    std::set<int32> going = before;
    going.insert(other.fDroppedReferences.begin(), other.fDroppedReferences.end());
    for (int32 reference : HeldReferences()) going.erase(reference);
    for (int32 reference : going) fReleaseReference(fReferenceState, reference);
}

ITBGenericDlgData::TBUIControl* IGenericDlgData::FindControl(const std::string& id) const
{
    if (fIndexedAt != fChanges || fIndexed > fControls.size()) {
        fIndex.clear();
        fIndexed = 0;
        fIndexedAt = fChanges;
    }
    for (; fIndexed < fControls.size(); ++fIndexed) fIndex.emplace(fControls[fIndexed]->fID, fIndexed);
    const auto found = fIndex.find(id);
    if (found == fIndex.end()) return nullptr;
    return fControls[found->second];
}
