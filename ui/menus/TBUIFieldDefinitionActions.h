#pragma once
// The panel menu's field definition files (loaded, saved or copied from another data source)
// and new custom field, and the main menu's documentation: the field commands written as a
// report and the scripting pages.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

class IDFile;
class TBUIActionComponent;

class TBUIFieldDefinitionActions {
public:
    // Performs `action` for the request `component` is handling when it is one of these and
    // answers true; false, with nothing done, for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    // The definitions of `file` added to the panel's data source, and how many were.
    static void ImportFieldDefinitions(const TBUIActionComponent& component, const IDFile& file);
    static void NewCustomField(const TBUIActionComponent& component);
    static void WriteCommandDocumentation();
    static void OpenScriptingDocumentation();
    // The file URL of `path`, each "?" written "%3F".
    static PMString DocumentationURL(const PMString& path);
};
