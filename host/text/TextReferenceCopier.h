#pragma once
// The document objects copied text names without owning them: the font families and colours
// its attributes name and the paragraph and character styles it is set in. A copy within a
// document names the same ones; a copy into another document names that document's of the
// same names, made there (a style with what it defines and its based-on style) where it has
// none, so that text placed from a template looks as it did there. A copy into a database of
// no document (a snippet) carries them along, to be found by name where it is placed. For the
// page item copier, inside its command's Do (what it makes joins that step).

#include "base/UID.h"
#include "text/IStyleInfo.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class AttributeBossList;
class IDataBase;

class TextReferenceCopier {
public:
    TextReferenceCopier(IDataBase* source, IDataBase* target);

    // Takes in what the text of `story` (of the source) names.
    void AddStory(UID story);
    // Source objects and the target's objects that stand for them, for DataBaseFactory::CopyObjects.
    const std::vector<std::pair<UID, UID>>& GetReferences() const { return fReferences; }
    // Source objects to be copied with the text (into a snippet).
    const std::vector<UID>& GetCarried() const { return fCarried; }

private:
    void AddAttributes(const AttributeBossList& attributes);
    // The target's object for a source family or colour; kInvalidUID for anything else.
    UID Counterpart(UID object);
    UID CounterpartStyle(UID style);
    // The target's group of the path the source's style group `group` has (kInvalidUID for
    // the root), made there where it lacks one; false when it cannot be made.
    bool CounterpartGroup(UID group, IStyleInfo::StyleKind kind, UID& counterpart);
    AttributeBossList Remapped(const AttributeBossList& attributes);
    void Carry(UID object);
    void CarryStyle(UID style);

    IDataBase* fSource;
    IDataBase* fTarget;
    bool fByName;
    std::vector<UID> fCarried;
    std::map<UID, UID> fKnown;
    std::set<UID> fStylesUnderWay;
    std::vector<std::pair<UID, UID>> fReferences;
};
