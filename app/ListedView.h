#pragma once
// A data source view of the host program, made and deleted by the view commands, so that
// the workspace's view list holds it while it is shown, as it holds a panel's view.

#include "ITBCommands.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

class ListedView {
public:
    // The view takes the project's name, or `viewName` for a second view of one project;
    // with `openPanel` the view list gives it its panel, as a view the user makes gets one.
    explicit ListedView(const PMString& projectName, const PMString& viewName = PMString(), bool openPanel = false)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(projectName, 0) : nullptr);
        Utils<ITBCommands> commands;
        if (!project || !commands) return;
        InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(
            ::GetUIDRef(project), viewName.IsEmpty() ? projectName : viewName, kFalse, openPanel ? kTrue : kFalse));
        if (make && commands->ProcessCommand(make, kFalse, nullptr) == kSuccess)
            fView = make->GetItemListReference().GetRef(0);
    }
    // A view already in the list (one the start restored), deleted as a view made here is.
    explicit ListedView(const UIDRef& listed) : fView(listed) {}
    // Deleting the view closes its panel.
    ~ListedView()
    {
        Utils<ITBCommands> commands;
        if (!fView.GetDataBase() || !commands) return;
        InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(fView));
        if (remove) commands->ProcessCommand(remove, kFalse, nullptr);
    }
    ListedView(const ListedView&) = delete;
    ListedView& operator=(const ListedView&) = delete;

    const UIDRef& Ref() const { return fView; }
    // The view stays in the list after this object goes, as a panel left open does.
    void Keep() { fView = UIDRef::gNull; }

    template <class I>
    InterfacePtr<I> Part() const
    {
        if (!fView.GetDataBase()) return InterfacePtr<I>();
        return InterfacePtr<I>(fView, I::kDefaultIID);
    }

private:
    UIDRef fView;
};
