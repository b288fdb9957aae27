#pragma once
// The main menu's actions on the files a data source keeps beside its documents: its
// configuration's encryption, its SuppressedUI.xml's encryption, its assets synchronised, and
// the asset files of the records and groups selected in its panel deleted; and a new object library
// made, opened and marked as the system's catalogue library.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

class TBUIActionComponent;

class TBUILibraryAssetActions {
public:
    // Performs `action` for the request `component` is handling when it is one of these and
    // answers true; false, with nothing done, for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    static void ToggleDataSourceEncryption(const TBUIActionComponent& component);
    static void ToggleSuppressedUIEncryption(const TBUIActionComponent& component);
    static void SynchroniseAssets(const TBUIActionComponent& component);
    static void DeleteSelectedAssets(const TBUIActionComponent& component);
    static void NewLibrary();
    // Whether the next new library is first proposed on the desktop: until the user has
    // chosen a file for one, once per process.
    static bool IsFirstLibrary();
    static void SetFirstLibrary(bool first);
};
