#pragma once
// Stories and the text between them, as a utility on the utility boss. Answers that are
// commands have one reference for the caller; null when the arguments cannot make one.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class ICommand;
class IDataBase;

class ITextUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTUTILS;

    // An empty story in `db`'s document, listed among its stories; after processing the
    // command's item list holds it.
    virtual ICommand* QueryNewStoryCmd(IDataBase* db) const = 0;
    // Makes and processes it; UIDRef::gNull on failure.
    virtual UIDRef CreateNewStory(IDataBase* db) const = 0;
    // Moves [start, start + length) of story `source` to `position` of story `destination`
    // (another story of the same document) with its character attributes, its owned items
    // (notes, inline items) and the paragraph attributes of the paragraphs it ends; the
    // moved text is deleted from `source`. After processing the item list holds the destination.
    virtual ICommand* QueryMoveTextCmd(const UIDRef& source, int32 start, int32 length, const UIDRef& destination,
                                       int32 position) const = 0;
    // Deletes a story that no frame shows: it leaves the story list and the database with
    // its strands. A story with frames or owned items (tables, inline items, notes) is
    // refused: those go with their own commands.
    virtual ICommand* QueryDeleteStoryCmd(const UIDRef& story) const = 0;
};
