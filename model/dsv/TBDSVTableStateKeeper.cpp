/*
 * Saves the requested parts of a table's state in the constructor and puts them back in the
 * destructor. The rows must be rebuilt while the object is alive, and the utilities and the
 * controller must outlive it.
 */
#include "TBDSVTableStateKeeper.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBTableController.h"

#include "objectmodel/InterfacePtr.h"

TBDSVTableStateKeeper::TBDSVTableStateKeeper(ITBDSVUtils* utils, int16 keepGroups, int16 keepSelection,
                                             int16 keepColumns)
    : fUtils(utils), fColumns(nullptr), fKeepGroups(keepGroups), fKeepSelection(keepSelection),
      fKeepColumns(keepColumns)
{
    // Without utilities or a controller fController stays null, and this is what makes the
    // destructor leave before it uses fUtils.
    if (!utils) return;
    InterfacePtr<ITBTableController> controller(utils->QueryTableController());
    fController = controller.get();
    if (!fController) return;
    if (keepGroups && utils->IsGrouped()) fGroups.Save(fController);
    if (keepSelection) fSelection.Save(fController, 1);
    if (keepColumns) fColumns.Save(fController, 0);
}

TBDSVTableStateKeeper::~TBDSVTableStateKeeper()
{
    if (!fController) return;
    InterfacePtr<ITBProject> project(fUtils->QueryProject());
    // Also for a view that is not grouped: the restore ends by hiding placeholder-only columns.
    if (fKeepGroups) fGroups.Restore(project, fController);
    if (fKeepSelection) fSelection.Apply(fController);
    if (fKeepColumns) fColumns.Restore(fController);
}
