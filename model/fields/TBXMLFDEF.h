#pragma once
// Field definitions files: a field definition list written as its own XML document, and the
// applying of such a file (or of a list read elsewhere, from a saved view) to a project.
// Applying never changes which fields are key fields or where they stand. Stateless.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <vector>

class IDFile;
class ITBFieldDefinitionList;
class ITBProject;

class TBXMLFDEF {
public:
    // Writes `list` to `file`. The file is replaced only by a completely written document:
    // a list that fails to write leaves any earlier file as it was, and false comes back.
    static bool16 SaveAs(const IDFile& file, ITBFieldDefinitionList* list);

    // Applies the file to `list` (the project's list): definitions of the same name and kind
    // take the file's settings; custom fields the project lacks are added to `project` when
    // it is given. `count` receives updates plus additions; `alerted` tells whether an error
    // alert has been shown already.
    static bool16 Merge(const IDFile& file, ITBProject* project, ITBFieldDefinitionList* list, int32& count,
                        bool16& alerted);

    // Applies `list` to the project's own list like Merge, also removing the project's custom
    // fields that `list` lacks when `removeMissing` is set, then recomputes and saves the
    // project when it changed.
    static bool16 Merge3(ITBProject* project, ITBFieldDefinitionList* list, int32& count,
                         bool16 removeMissing = kTrue);

    // What Merge3 would change, by field name, in the project's own spelling for fields it
    // has: the custom fields it would add and remove, and the fields whose settings would
    // differ afterwards. Changes nothing.
    struct Merge3Changes {
        std::vector<PMString> fAdded;
        std::vector<PMString> fRemoved;
        std::vector<PMString> fChanged;
        bool IsEmpty() const { return fAdded.empty() && fRemoved.empty() && fChanged.empty(); }
    };
    static Merge3Changes PlanMerge3(ITBProject* project, ITBFieldDefinitionList* list, bool16 removeMissing = kTrue);
};
