#include "TBVersionData.h"

#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBError.h"
#include "TBID.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"

#include <algorithm>

REGISTER_PERSISTENT_IMPLEMENTATION(TBVersionData, kTBVersionDataImpl)

namespace {

// 2 added the frames' versions and the hidden versions.
constexpr int16 kStreamVersion = 2;
constexpr ErrorCode kStepMissing = 2;

// The open project of that name (one reference), or nil.
ITBProject* QueryProject(const PMString& name)
{
    if (name.IsEmpty()) return nullptr;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    return manager ? manager->QueryProjectByName(name, 0) : nullptr;
}

}  // namespace

TBVersionData::TBVersionData(IPMUnknown* boss) : CPMUnknown<ITBVersionData>(boss) {}

void TBVersionData::SetDataSourceName(const PMString& name)
{
    if (fDataSourceName == name) return;
    PreDirty();
    fDataSourceName = name;
}

void TBVersionData::SetVersionFieldName(const PMString& name)
{
    if (fVersionFieldName == name) return;
    PreDirty();
    fVersionFieldName = name;
}

bool16 TBVersionData::IsVersionedDocument() const
{
    return !fDataSourceName.IsEmpty() && !fVersionFieldName.IsEmpty() ? kTrue : kFalse;
}

// The workspace keeps an open project alive, so handing it out without a reference is safe
// for as long as the caller does not close it.
ITBProject* TBVersionData::GetLinkedDataSource() const
{
    InterfacePtr<ITBProject> project(QueryProject(fDataSourceName));
    return project.get();
}

ErrorCode TBVersionData::HandleSaveDocumentEvent()
{
    return RunScriptEvent("PreSaveVersionedDocument");
}

ErrorCode TBVersionData::HandleCloseDocumentEvent()
{
    return RunScriptEvent("PreCloseVersionedDocument");
}

// The versions subsystem populates library drops from its version slots; it is not in this
// build, so a drop into a versioned document is refused visibly instead of half done.
ErrorCode TBVersionData::HandleLibraryDrag(const UIDList&, ITBProductGroupWrapper*)
{
    throw TBError(kTBUnexpectedErr, PMString("ITBVersionData::HandleLibraryDrag is not available yet."), kTrue);
}

ErrorCode TBVersionData::RunScriptEvent(const char* eventName)
{
    InterfacePtr<ITBProject> project(QueryProject(fDataSourceName));
    InterfacePtr<IDocument> document(this, IID_IDOCUMENT);
    if (!project || !document) return kStepMissing;
    // The event's own outcome is the scripting layer's to report.
    project->ExecuteScriptEvent(PMString(eventName, PMString::kDontTranslateDuringCall), nullptr, nullptr, nullptr,
                                document, nullptr, nullptr);
    return kSuccess;
}

void TBVersionData::Process_RefreshInternalData()
{
    ++fRefreshCount;
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->ModelChange(kTBVersionDataRefreshedMessage, IID_ITBVERSIONDATA);
}

bool16 TBVersionData::GetVersions(const UIDRef& frame, K2Vector<PMString>& names) const
{
    const auto found = fFrameVersions.find(frame.GetUID());
    if (found == fFrameVersions.end()) return kFalse;
    for (const PMString& name : found->second) names.push_back(name);
    return kTrue;
}

void TBVersionData::AddRemoveVersion(const UIDRef& frame, const PMString& name, int16 add)
{
    if (!frame.GetUID().IsValid() || name.IsEmpty()) return;
    const auto found = fFrameVersions.find(frame.GetUID());
    const bool member = found != fFrameVersions.end() &&
                        std::find(found->second.begin(), found->second.end(), name) != found->second.end();
    if (add ? member : !member) return;
    PreDirty();
    std::vector<PMString>& versions = fFrameVersions[frame.GetUID()];
    if (add)
        versions.push_back(name);
    else
        versions.erase(std::find(versions.begin(), versions.end(), name));
}

void TBVersionData::ClearVersions(const UIDRef& frame)
{
    if (fFrameVersions.find(frame.GetUID()) == fFrameVersions.end()) return;
    PreDirty();
    fFrameVersions.erase(frame.GetUID());
}

bool16 TBVersionData::AnyVisible(const K2Vector<PMString>& names) const
{
    for (const PMString& name : names)
        if (fHiddenVersions.count(name) == 0) return kTrue;
    return kFalse;
}

void TBVersionData::SetVersionVisible(const PMString& name, bool16 visible)
{
    if ((fHiddenVersions.count(name) == 0) == (visible != kFalse)) return;
    PreDirty();
    if (visible)
        fHiddenVersions.erase(name);
    else
        fHiddenVersions.insert(name);
}

// The version settings and slots that judge the best action come with the versions
// subsystem, which is not in this build.
ITBProductGroupWrapper* TBVersionData::QueryWrapper(UIDRef&)
{
    throw TBError(kTBUnexpectedErr, PMString("ITBVersionData::QueryWrapper is not available yet."), kTrue);
}

ErrorCode TBVersionData::AutoPerformBestAction(const UIDRef&, PMString&, int16)
{
    throw TBError(kTBUnexpectedErr, PMString("ITBVersionData::AutoPerformBestAction is not available yet."), kTrue);
}

void TBVersionData::SelectRelated(const UIDRef&)
{
    throw TBError(kTBUnexpectedErr, PMString("ITBVersionData::SelectRelated is not available yet."), kTrue);
}

void TBVersionData::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kStreamVersion;
    stream->XferInt16(version);
    fDataSourceName.ReadWrite(stream);
    fVersionFieldName.ReadWrite(stream);
    if (stream->IsReading()) {
        fFrameVersions.clear();
        fHiddenVersions.clear();
        if (version < 2) return;
    }
    int32 frames = static_cast<int32>(fFrameVersions.size());
    stream->XferInt32(frames);
    if (stream->IsReading()) {
        StreamUtil::CheckStoredCount(stream, frames, StreamUtil::kReferenceBytes + StreamUtil::kInt32Bytes);
        for (int32 f = 0; f < frames; ++f) {
            UID frame;
            int32 count = 0;
            stream->XferReference(frame);
            stream->XferInt32(count);
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes);
            std::vector<PMString>& names = fFrameVersions[frame];
            for (int32 n = 0; n < count; ++n) names.emplace_back().ReadWrite(stream);
        }
    } else {
        for (auto& [frame, names] : fFrameVersions) {
            UID written = frame;
            int32 count = static_cast<int32>(names.size());
            stream->XferReference(written);
            stream->XferInt32(count);
            for (PMString& name : names) name.ReadWrite(stream);
        }
    }
    int32 hidden = static_cast<int32>(fHiddenVersions.size());
    stream->XferInt32(hidden);
    if (stream->IsReading()) {
        StreamUtil::CheckStoredCount(stream, hidden, StreamUtil::kInt32Bytes);
        for (int32 h = 0; h < hidden; ++h) {
            PMString name;
            name.ReadWrite(stream);
            fHiddenVersions.insert(name);
        }
    } else {
        for (PMString name : fHiddenVersions) name.ReadWrite(stream);
    }
}

bool16 TBVersionData::GetRelink(const PMString&, const PMString&, PMString&, const PMString&)
{
    if (!IsVersionedDocument()) return kFalse;
    throw TBError(kTBUnexpectedErr, PMString("ITBVersionData::GetRelink is not available yet."), kTrue);
}

bool16 TBVersionData::_GetKeyForVersionOfRecord(ITBProject*, ITBRecord*, const PMString&, PMString&)
{
    if (!IsVersionedDocument()) return kFalse;
    throw TBError(kTBUnexpectedErr, PMString("ITBVersionData::_GetKeyForVersionOfRecord is not available yet."),
                  kTrue);
}
