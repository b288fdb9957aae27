// The versions of the selected frames: listed with a mixed-state flag per version, made by
// the version data, joined or left, and followed to related frames.

#include "TBLayoutSelectionSuiteCSB.h"

#include "ITBVersionData.h"
#include "TBError.h"
#include "TBSelectionSuiteFailure.h"

#include "database/IDataBase.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "selection/ILayoutTarget.h"
#include "user/CAlert.h"
#include "user/TaskProgressBar.h"

#include <algorithm>
#include <optional>

namespace {

ITBVersionData* QueryVersionData(const UIDList& frames)
{
    IDataBase* db = frames.GetDataBase();
    if (!db || frames.IsEmpty()) return nullptr;
    InterfacePtr<ITBVersionData> versions(db, db->GetRootUID(), IID_ITBVERSIONDATA);
    return versions.forget();
}

}  // namespace

UIDList TBLayoutSelectionSuiteCSB::GetVersionsTarget() const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    UIDList frames = target ? target->GetItemList() : UIDList();
    for (int32 i = frames.Length() - 1; i >= 0; --i)
        if (!InterfacePtr<IScript>(frames.GetRef(i), IID_ISCRIPT)) frames.Remove(i);
    return frames;
}

void TBLayoutSelectionSuiteCSB::GetVersions(K2Vector<PMString>& versionNames, K2Vector<int16>* versionStates,
                                            int16& hasUnversioned) const
{
    hasUnversioned = 0;
    const UIDList frames = GetVersionsTarget();
    InterfacePtr<ITBVersionData> versions(QueryVersionData(frames));
    if (!versions) return;
    // Counts only for the names this call appends: callers asking for states pass an empty list.
    K2Vector<PMString> counted;
    K2Vector<int32> counts;
    for (int32 i = 0; i < frames.Length(); ++i) {
        K2Vector<PMString> names;
        versions->GetVersions(frames.GetRef(i), names);
        if (names.empty()) hasUnversioned = 1;
        for (const PMString& name : names) {
            if (name.IsEmpty()) continue;
            if (std::find(versionNames.begin(), versionNames.end(), name) == versionNames.end()) {
                versionNames.push_back(name);
                counted.push_back(name);
                counts.push_back(1);
            } else if (const auto at = std::find(counted.begin(), counted.end(), name); at != counted.end()) {
                ++counts[static_cast<size_t>(at - counted.begin())];
            }
        }
    }
    if (!versionStates) return;
    for (int32 count : counts) versionStates->push_back(count == frames.Length() ? 0 : 1);
}

ErrorCode TBLayoutSelectionSuiteCSB::CreateVersion(const PMString&) const
{
    const UIDList frames = GetVersionsTarget();
    InterfacePtr<ITBVersionData> versions(QueryVersionData(frames));
    if (!versions) return kSuccess;
    try {
        versions->Process_RefreshInternalData();
        std::optional<TaskProgressBar> progress;
        if (frames.Length() >= 2)
            progress.emplace(PMString("Versioning", PMString::kDontTranslateDuringCall), frames.Length(), kFalse, kTrue);
        for (int32 i = 0; i < frames.Length(); ++i) {
            if (progress) {
                progress->NextTask();
                if (progress->WasCancelled()) return kFailure;
            }
            PMString errorText;
            if (versions->AutoPerformBestAction(frames.GetRef(i), errorText, frames.Length() == 1 ? 1 : 0) != 0) {
                errorText.SetTranslatable(kFalse);
                CAlert::ErrorAlert(errorText);
                break;
            }
        }
        return kSuccess;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

ErrorCode TBLayoutSelectionSuiteCSB::AddRemoveVersion(const PMString& versionName, int16 add) const
{
    const UIDList frames = GetVersionsTarget();
    InterfacePtr<ITBVersionData> versions(QueryVersionData(frames));
    if (!versions) return kSuccess;
    Utils<IPageItemVisibilityFacade> visibility;
    for (int32 i = 0; i < frames.Length(); ++i) {
        const UIDRef frame = frames.GetRef(i);
        if (versionName.IsEmpty())
            versions->ClearVersions(frame);
        else
            versions->AddRemoveVersion(frame, versionName, add);
        // A frame none of whose versions is shown is hidden.
        K2Vector<PMString> names;
        if (versions->GetVersions(frame, names) && !versions->AnyVisible(names) && visibility &&
            !visibility->IsHidden(frame))
            visibility->Hide(UIDList(frame));
    }
    return kSuccess;
}

bool16 TBLayoutSelectionSuiteCSB::CanSelectRelatedVersion() const
{
    // Only one frame can be followed to its related frames.
    return GetVersionsTarget().Length() == 1 ? kTrue : kFalse;
}

ErrorCode TBLayoutSelectionSuiteCSB::SelectRelatedVersion() const
{
    const UIDList frames = GetVersionsTarget();
    InterfacePtr<ITBVersionData> versions(QueryVersionData(frames));
    if (frames.Length() != 1 || !versions) return kSuccess;
    try {
        versions->SelectRelated(frames.GetRef(0));
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
    return kSuccess;
}
