#pragma once
// Text conditions of documents: the commands that make and change them, apply them to text
// and bring hidden text back, and the queries over a story's conditions. Every command
// answers with one reference for the caller, or null when its arguments cannot make one;
// all are undoable.
//
// Applying a condition that is hidden (or hiding one) takes the text it leaves with only
// hidden conditions out of its story into a hidden-text item (IHiddenText) at one U+FEFF;
// showing the item, or one of its conditions, brings the text back where the U+FEFF stood.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <vector>

class ICommand;
class IConditionList;
class IDataBase;
class ITextModel;

namespace ConditionUtils {

// The list on the document workspace of `db`'s document, with a reference, or null.
IConditionList* QueryConditionList(IDataBase* db);

// A new condition with an empty name, shown, in the host's default appearance; after
// processing, the command's item list holds it.
ICommand* CreateConditionCmd(IDataBase* db);
// Fails when another condition of the document has the name.
ICommand* CreateRenameConditionCmd(const UIDRef& condition, const PMString& name);
ICommand* CreateSetConditionVisibleCmd(const UIDRef& condition, bool16 visible);
// [start, start + length) of the story carries `conditions` afterwards: with `replace`
// exactly them, otherwise them added to what it had.
ICommand* CreateApplyConditionsCmd(const UIDRef& story, int32 start, int32 length, const std::vector<UID>& conditions,
                                   bool16 replace);
ICommand* CreateRemoveConditionsCmd(const UIDRef& story, int32 start, int32 length, const std::vector<UID>& conditions);
// The hidden-text items of one story come back at their U+FEFF.
ICommand* CreateShowHiddenTextCmd(const UIDRef& story, const std::vector<UID>& items);

// The conditions of the character at `at`.
std::vector<UID> GetConditionsAt(const ITextModel* story, int32 at);
// The conditions of [start, start + length): carried by all of it, and by some but not all;
// false for a range outside the story.
bool16 GetConditionsInRange(const ITextModel* story, int32 start, int32 length, std::vector<UID>* everywhere,
                            std::vector<UID>* somewhere);
// The conditions in force at `at` and how far they reach, at most to `end`; the length is
// at least 1 for a position inside the story, else 0.
std::vector<UID> GetConditionRun(const ITextModel* story, int32 at, int32 end, int32* length);
// Whether `at` lies in a thread of the story that is not shown: the text of a hidden-text
// item (conditions hidden) or of a note.
bool16 IsInHiddenTextThread(const ITextModel* story, int32 at);

}  // namespace ConditionUtils
