#pragma once
// What the page number (320) and page position (354) dialogs share: the view they work on,
// the field lists they fill from it, the records they update, the user's last choices (kept
// on the session, so a dialog opened again shows them) and what follows an update.

#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBTagUtils.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

class ITBUIUtils;

class TBUIPageDialogChoices {
public:
    // The view of the dialog's UID data, its utilities, project and field definitions; all
    // or none.
    struct View {
        UIDRef fView;
        InterfacePtr<ITBDSVUtils> fUtils;
        InterfacePtr<ITBProject> fProject;
        InterfacePtr<ITBFieldDefinitionList> fDefinitions;
        explicit operator bool() const { return fUtils && fProject && fDefinitions; }
    };
    static View ViewOf(const IPMUnknown* dialog);

    // The names of the definitions, key fields left out unless `withKeys`, sorted when asked.
    static K2Vector<PMString> FieldNames(const ITBFieldDefinitionList* definitions, bool withKeys, bool sorted);
    // The list cut back to its two fixed entries, then `names`, untranslated.
    static void RefillList(ITBUIUtils* utils, const WidgetID& list, const K2Vector<PMString>& names);

    // The records to update: the panel's selection (`selected`), else all records of the
    // project by their data sources' names. False when there are none to take.
    struct Records {
        InterfacePtr<ITBProductGroupWrapper> fWrapper;
        ITBTagUtils::Keys fNames;
    };
    static bool TakeRecords(const View& view, bool selected, Records& records);

    // Saves the project, showing the save's error; has the document checked (when there is
    // one) and the views redrawn.
    static void AfterUpdate(const View& view, const UIDRef& document);

    // The selected texts of `lists` and the states of `boxes`, kept under `store` on the
    // session; and the kept text of the widget at `index` of that order (empty when none).
    static void Remember(const ITBUIUtils* utils, PMIID store, const std::vector<WidgetID>& widgets);
    static PMString Remembered(PMIID store, size_t index);
};
