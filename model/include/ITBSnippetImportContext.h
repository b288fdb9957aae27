#pragma once
// A short-lived working object that brings a snippet or a file's content into a document,
// fills it from product data and puts it in place: anchored into a story or moved onto a
// spread. Made on a new object of kTBSnippetImportContextBoss; imports land on a scratch
// master spread of the working document (a scratch document of its own, or the caller's),
// and the spread, with whatever is still on it, goes away with the context.
//
// Operations answer a TBError by value (code 0: success) and never throw.

#include "TBError.h"
#include "TBID.h"

#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class IPMStream;
class ITextModel;
class ITBField;
class ITBPaginationOptions;
class ITBPaginationPageItemAttributes;
class ITBProductGroupWrapper;
class ITBRuleData;

class ITBSnippetImportContext : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSNIPPETIMPORTCONTEXT;

    // The imported items filled from the wrapper's product (when one is given), then grouped
    // when there are several.
    virtual TBError Populate(ITBProductGroupWrapper* wrapper) = 0;
    // Populates (with a wrapper), scales when a factor is not 1 (`scaleContent`: the content
    // scales with the items; else the items are resized), groups and anchors the result at
    // `position` of `story` as an inline object: U+FFFC, followed by a return for `mode` 1.
    // `anchoredItem` gets the anchored item (null when there was nothing to anchor).
    virtual TBError PopulateAndAnchorSnippet(const PMString& name, ITextModel* story, int32 position, int16 mode,
                                             ITBProductGroupWrapper* wrapper, UIDRef& anchoredItem,
                                             const PMReal& xScale, const PMReal& yScale, int16 scaleContent) = 0;
    // Populates (with a wrapper) and moves the items onto the spread of page `pageIndex` with
    // their top-left corner at (x, y) from the page's top-left corner, then scales them.
    // `name` names the snippet in error messages.
    virtual TBError PopulateAndMoveIntoPosition(const PMString& name, int32 pageIndex, PMReal& x, PMReal& y,
                                                ITBProductGroupWrapper* wrapper, const PMReal& xScale,
                                                const PMReal& yScale, int16 scaleContent) = 0;
    // Imports the snippet `name` (a full path, a file of the options' snippet folder, or an
    // item of the options' object library when its assets are library items; the field's
    // content when the name is empty) onto the scratch spread of `document`.
    virtual TBError ImportSnippetOrLibraryItem(ITBPaginationOptions* options, ITBField* field, const PMString& name,
                                               const UIDRef& document) = 0;
    // The snippet bytes of `stream` placed below `parent` (a document, spread, layer or
    // page item) where they were exported. The context's items stay as they were.
    virtual TBError ImportSnippet(IPMStream* stream, const UIDRef& parent) = 0;
    // Places the snippet file `path` on the scratch spread of `document` (or of a scratch
    // document of the context's own when it is null), once for a series of calls with the
    // same path, fills it with the wrapper's product on trial and answers the bounds of the
    // filled items; the items go back to their unfilled state.
    virtual TBError ImportSnippet(const PMString& path, ITBProductGroupWrapper* wrapper, PMRect& bounds,
                                  const UIDRef& document) = 0;
    // Groups the items when there are several and anchors them at `position` of `story`.
    virtual TBError AnchorSnippet(ITextModel* story, int32 position, int16 mode) = 0;
    // Inserts the text of the one imported text frame at `position` of `story`;
    // `insertedLength`, when given, gets the number of characters the story grew by.
    virtual TBError CopyContentIntoTextFlow(ITextModel* story, int32 position, int32* insertedLength) = 0;
    // Gives every item copies of the pagination page-item attributes (one undoable step).
    virtual TBError ApplyPaginationRules(ITBPaginationPageItemAttributes* attributes) = 0;
    // Imports into the document of `spread` (or of the spread a layer or item given there
    // lies on), stamps `attributes` when given, and moves the items onto that spread, on the
    // layer the workspace's layer preference chooses, with the point `anchor` of their joint
    // bounds on `position`
    // (pasteboard coordinates; centred on the spread when null); `placed` gets the items.
    virtual TBError ImportSnippetIntoPosition(IPMStream* stream, const UIDRef& spread, PMPoint* position,
                                              ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                              PMRect::PointIndex anchor) = 0;
    // As above, from a snippet file; kTBFileNotFoundErr for a file that cannot be read.
    virtual TBError ImportSnippetIntoPosition(const IDFile& file, const UIDRef& spread, PMPoint* position,
                                              ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                              PMRect::PointIndex anchor) = 0;
    // The items of the last import (after population or grouping: what replaced them).
    virtual const UIDList& GetUIDList() const = 0;
    // The snippet placed into the context's scratch document, out of any document of the
    // user's.
    virtual TBError ImportScratchRule(IPMStream* stream) = 0;
    // A formatting rule's snippet placed on the scratch spread of `document` (or of a
    // scratch document), stamped with `attributes`, centred at the top and populated.
    virtual TBError ImportAndPopulateSnippet2(IPMStream* stream, ITBRuleData* rule,
                                              ITBPaginationPageItemAttributes* attributes,
                                              ITBProductGroupWrapper* wrapper, const UIDRef& document) = 0;
    // Imports straight onto a spread of the caller's, the imported items' top-left corner at
    // `point`; items already on the spread stay where they are. False on any failure.
    virtual bool16 PlaceSnippetOnSpread(const UIDRef& spread, IPMStream* stream, PMPoint* point) = 0;
    // Imports `file` into the context's scratch document through the host's importers and
    // answers the text of the story it makes; kTBSnippetFileErr with the path for a file
    // that does not exist.
    virtual TBError ImportFileAndExtractText(const IDFile& file, WideString& text) = 0;
};
