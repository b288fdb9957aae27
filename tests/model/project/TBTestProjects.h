#pragma once
// Projects made in memory for tests: an object of the project boss (or of a provider's
// class) in the session workspace, named, registered with the project manager and marked
// loaded, as a project the user created and synchronised would be.

#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBProject.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <string>
#include <vector>

// The registered project of that name (case ignored), or a new one of `projectClass`;
// UIDRef::gNull without a workspace.
inline UIDRef OpenTestProject(const PMString& name, ClassID projectClass = kTBProjectBoss)
{
    ISession* session = GetExecutionContextSession();
    IDataBase* db = session ? session->GetWorkspaceDataBase() : nullptr;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!db || !manager) return UIDRef::gNull;
    for (int32 i = 0; i < manager->CountProjects(); ++i) {
        InterfacePtr<ITBProject> project(manager->GetProjectByIndex(i), IID_ITBPROJECT);
        if (project && project->GetProjectName().IsEqual(name, false)) return manager->GetProjectByIndex(i);
    }
    const UIDRef ref(db, db->NewUID(projectClass));
    InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
    auto* made = dynamic_cast<TBProject*>(project.get());
    if (!made) return UIDRef::gNull;
    made->SetProjectName(name);
    made->SetLoadState(3);
    manager->Append(ref);
    return ref;
}

// The registered project of that name (one reference), or nil.
inline ITBProject* QueryTestProject(const PMString& name)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    return manager ? manager->QueryProjectByName(name, 0) : nullptr;
}

// A view of the project of that name, entered in the workspace's view list as the new-view
// command enters it, with no columns yet; UIDRef::gNull without a workspace.
inline UIDRef NewTestView(const PMString& projectName)
{
    ISession* session = GetExecutionContextSession();
    IDataBase* db = session ? session->GetWorkspaceDataBase() : nullptr;
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    if (!db || !views) return UIDRef::gNull;
    const UIDRef view(db, db->NewUID(kTBDSVBoss));
    InterfacePtr<ITBDSVData>(view, IID_ITBDSVDATA)->SetProjectName(projectName);
    views->Append(view.GetUID());
    return view;
}

// Takes the view out of the workspace's view list and deletes it, as closing its panel does.
inline void DeleteTestView(const UIDRef& view)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    if (views) views->Delete(view.GetUID());
}

// A snapshot as a whole save writes it (version 9: the column form, its columns' texts as
// TBColumnTexts writes them, then zeros up to a multiple of eight bytes and the commit field) in
// a column form of the earlier builds: version 7, each column's texts in turn, or version 8,
// version 7's bytes with the commit field. Empty for a snapshot of another form.
inline std::string SnapshotEarlierColumnFormOf(const std::string& snapshot, int version)
{
    // The byte order mark, the version, the counters, the record count and the field count.
    constexpr size_t kHead = 1 + 4 + 18 + 4;
    if (snapshot.size() < kHead + 4 + 8 || snapshot[4] != '\x09') return {};
    size_t at = kHead;
    const auto integer = [&](size_t bytes) {
        uint64 value = 0;
        for (size_t i = 0; i < bytes && at < snapshot.size(); ++i) value = value << 8 | static_cast<uint8>(snapshot[at++]);
        return value;
    };
    at = kHead - 4;
    const size_t records = static_cast<size_t>(integer(4));
    const size_t fields = static_cast<size_t>(integer(4));
    // A text in the arena's form: its prefix, seven bits a byte, the units' count shifted by one
    // beside the wide bit; one byte a unit, or two when wide.
    const auto text = [&] {
        const size_t from = at;
        uint64 prefix = 0;
        for (uint32 shift = 0; at < snapshot.size(); shift += 7) {
            const auto byte = static_cast<uint8>(snapshot[at++]);
            prefix |= uint64{byte & 0x7Fu} << shift;
            if (!(byte & 0x80)) break;
        }
        at += static_cast<size_t>((prefix >> 1) * ((prefix & 1) ? 2 : 1));
        return snapshot.substr(from, at - from);
    };
    at += 14 * records;
    std::string earlier = snapshot.substr(0, at);
    earlier[4] = static_cast<char>(version);
    for (size_t c = 0; c < fields; ++c) {
        earlier += snapshot.substr(at, records);
        at += records;
        std::string texts;
        const auto form = static_cast<uint8>(snapshot[at++]);
        if (form == 0) {
            for (size_t r = 0; r < records; ++r) texts += text();
        } else {
            std::vector<std::string> named(static_cast<size_t>(integer(4)));
            for (std::string& one : named) one = text();
            const size_t width = static_cast<size_t>(integer(1));
            for (size_t r = 0; r < records; ++r) texts += named.at(static_cast<size_t>(integer(width)));
        }
        at += 8;
        earlier += texts;
        uint64 bytes = texts.size();
        for (int shift = 56; shift >= 0; shift -= 8) earlier.push_back(static_cast<char>(bytes >> shift));
    }
    if (at > snapshot.size()) return {};
    if (version == 8) {
        while (earlier.size() % 8 != 0) earlier.push_back('\0');
        const uint64 committed = earlier.size() + 8;
        for (int shift = 56; shift >= 0; shift -= 8) earlier.push_back(static_cast<char>(committed >> shift));
    }
    return earlier;
}
