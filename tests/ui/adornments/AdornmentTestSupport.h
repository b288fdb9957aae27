#pragma once
// What the adornment tests share: a setting of section "Tabrova" changed in the session's
// workspace and read again by the user interface, as a new start would read it; and a
// document's first spread drawn onto a recording port.

#include "ITBPreferenceManager.h"
#include "TBID.h"
#include "TBUISettings.h"
#include "database/IDataBase.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/LayoutDrawing.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

inline void SetTabrovaSetting(const char* key, const char* value)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
    if (!settings) return;
    settings->SetKeyValue(PMString(key, PMString::kDontTranslateDuringCall),
                          PMString(value, PMString::kDontTranslateDuringCall),
                          PMString("Tabrova", PMString::kDontTranslateDuringCall), kFalse);
    TBUISettings::Read();
}

// The paints of the document's first spread drawn for `flags` onto the recording `port`.
inline const std::vector<IDisplayList::Paint>& DrawFirstSpread(const UIDRef& document, IGraphicsPort* port,
                                                               int32 flags)
{
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    list->Clear();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    LayoutDrawing::DrawSession session;
    session.SetDrawFlags(flags);
    LayoutDrawing::DrawSpread(UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(0)), port, session);
    return list->GetPaints();
}
