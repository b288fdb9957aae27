#pragma once
// The selection utilities (on the utility boss): the active selection and its suites, and
// the ways tests, the host program and the plug-ins select. The active selection is that
// of the front document's view; with no document open it is the application's, which has
// no concrete suites, so every suite action through it fails and every test answers false.

#include "base/GridArea.h"
#include "base/PMPoint.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "selection/SelectionIDs.h"

#include <string>
#include <vector>

class ILibraryAsset;
class ISelectionManager;

class ISelectionUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISELECTIONUTILS;

    // The active selection (one reference); null only outside a session.
    virtual ISelectionManager* QueryActiveSelection() const = 0;
    // The selection of that document's view (one reference): made when `make` is set and
    // it has none yet; null for a reference that is not an open document.
    virtual ISelectionManager* QuerySelection(const UIDRef& document, bool16 make = kTrue) const = 0;
    // The abstract suite `iid` of the active selection (one reference), or null when no
    // plug-in adds one.
    virtual IPMUnknown* QueryActiveSuite(PMIID iid) const = 0;
    template <class I>
    I* QueryActiveSuite() const
    {
        return static_cast<I*>(QueryActiveSuite(I::kDefaultIID));
    }

    // Selecting in the view of the document that holds what is selected, which becomes
    // the front document. False, and nothing changed, as ISelectionManager says.
    virtual bool16 SelectText(const UIDRef& story, int32 start, int32 length) = 0;
    // The text between two indices, in either order (a caret when they are equal).
    virtual bool16 SelectTextBetweenIndices(const UIDRef& story, int32 first, int32 second) = 0;
    virtual bool16 SelectItems(const UIDList& items) = 0;
    virtual bool16 SelectCells(const UIDRef& table, const GridArea& cells) = 0;
    // The front document's view selects nothing.
    virtual void DeselectAll() = 0;

    // The headless user selects text, as a person would with the mouse: recorded in the
    // user's record (a "selection" event), then selected as SelectText does.
    virtual bool16 UserSelectsText(const UIDRef& story, int32 start, int32 length) = 0;
    // The headless user types `text` into the active text selection: recorded (a
    // "selection" event "typed"), then the selected range replaced by it, as one undo step,
    // the caret after it. kFailure, and nothing changed, without a text selection.
    virtual ErrorCode UserTypes(const PMString& text) = 0;

    // An object-library asset dropped on the front document's layout: its items placed
    // under `parent` (a spread, spread layer or page item) with their top-left at `where`,
    // as one undo step, and selected, as a drop leaves them. `dropped` receives them.
    // The snippet import's error code when the asset cannot be placed (nothing changed).
    virtual ErrorCode DropLibraryAsset(ILibraryAsset* asset, const UIDRef& parent, const PMPoint& where,
                                       UIDList* dropped) = 0;

    // What only a view on a screen would do, recorded for tests: the text tool made the
    // active tool, and the text selection scrolled into the middle of the view.
    virtual bool16 SetTextToolMode() = 0;
    virtual void CenterTextSelectionInView() = 0;
    // "text tool" and "center <selection>" entries, oldest first, since the session began.
    virtual std::vector<std::string> GetViewRecord() const = 0;
};

// One line that says what a selection holds, for dumps: "nothing", "items 12 15",
// "text story 7 [10, 15)" (with " in table 9 cell (1, 2)" for text in a cell), "cells table
// 9 rows [1, 3) columns [0, 2)".
std::string DescribeSelection(const ISelectionManager* selection);
