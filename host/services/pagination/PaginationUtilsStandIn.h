#pragma once
// The stand-in pagination module's utilities, on the utility boss while the module is
// loaded. Its pagination rules only choose rules: for a rule set, the rules it allows for
// every product or for the product of one record key, set through AllowRules; a set that
// has none allows every rule it lists. No item needs a story prepared.
//
// A page's positions are the cells of a grid of two columns (PlaceOfPosition); items moved
// or paginated to a position stand with their joint top-left corner on its place. The rule
// of a place is what NameRule set. FailMoves and FailPagination make the next moves or
// paginations fail with a message, until cleared with an empty one.

#include "ITBPaginationHelperUtils.h"
#include "ITBPaginationUtils.h"

#include "base/PMPoint.h"
#include "objectmodel/CPMUnknown.h"

#include <functional>
#include <string>
#include <vector>

class PaginationUtilsStandIn : public CPMUnknown<ITBPaginationUtils> {
public:
    explicit PaginationUtilsStandIn(IPMUnknown* boss) : CPMUnknown<ITBPaginationUtils>(boss) {}

    // The rules the set `setName` allows, for the product whose first record has the key
    // `recordKey`, or for any product when it is empty; a product's own list wins. Kept for
    // the process, like the module's settings.
    static void AllowRules(const std::string& setName, const std::vector<std::string>& ruleNames,
                           const std::string& recordKey = std::string());
    static void ClearRules();

    int32 GetPreparationValue(const ITBPaginationPageItemAttributes*) const override { return 0; }
    int32 PrepareStory(int32, ITextModel*, int32, int32& shift) override
    {
        shift = 0;
        return 0;
    }
    // The set's rules (as the rule-set manager lists them, in its order) that its pagination
    // rules allow for the wrapper's product. The list made for a set of the document is handed
    // out again while the rule-set manager and the allowed rules stand.
    AllowedRuleNames GetAllowedRuleNames(const UIDRef& ruleSetManager, const PMString& setName,
                                         ITBProductGroupWrapper* wrapper, int32 flag) override;
    // By the host's apply-master command: kFailure for a page or master that is not there.
    ErrorCode ApplyMasterToPage(const UIDRef& document, int32 pagePosition, const PMString& masterName) override;
    // A spread of one page at the end, with the last page's master.
    ErrorCode InsertPage(const UIDRef& document) override;
    // One undoable move of all the items by the same offset.
    bool16 MoveItemsToPosition(ITBProject* project, const UIDList& items, const PMString& pageText, int32 position,
                               PMString& errorText) override;
    bool16 GetRuleForPosition(ITBProject* project, const PMString& pageText, int32 position,
                              PMString& ruleName) override;
    // The rules of the set its pagination rules allow for the wrapper (GetAllowedRuleNames),
    // one after the other in the set's order, each through the story's rule-set facade; the
    // first that fails stops with its code and text, those before it staying. A set the
    // document lacks: 1, "Rule Set does not exist", nothing inserted.
    int32 InsertFormattingRuleSet(ITextModel* story, int32 at, ITBProject* project, ITBProductGroupWrapper* wrapper,
                                  const PMString& ruleSetName, PMString& errorText) override;
    // The template's items walked as PaginationTemplateRules says.
    ErrorCode ApplyTemplatePaginationRules(ITBProductStyle* style, const UIDList& items,
                                           ITBProductGroupWrapper* product, PMString& errorText) override;

    // The top-left corner of a position's place, from its page's top-left corner: positions
    // 1, 2 side by side, 3, 4 below them, and so on (0 and below count as 1).
    static PMPoint PlaceOfPosition(int32 position);
    // The rule the place of that page text and position gets ("" for none). Kept for the
    // process, cleared by ClearRules.
    static void NameRule(const std::string& pageText, int32 position, const std::string& ruleName);
    // After `movesFirst` more moves succeed, the moves fail with the message (empty: none fail).
    static void FailMoves(const std::string& message, int32 movesFirst = 0);
};

// The stand-in module's run helper maker: its helpers find an asset as the snippet file of
// that name in the asset folder and place its items on the document's first spread, on the
// pasteboard beside the pages; their clean-up deletes what they placed. Its pagination places,
// for every record of the view, the snippet of the asset the version data's asset field
// names at the place of the record's page and position on the layer of the record's version
// (pages are added as needed), then calls the version data's CallbackFromPagination with the
// items placed for that record. Master pagination does the same. Counts of the helpers made
// and alive are kept for the process, so that a caller's use of them can be seen.
class PaginationHelperUtilsStandIn : public CPMUnknown<ITBPaginationHelperUtils> {
public:
    explicit PaginationHelperUtilsStandIn(IPMUnknown* boss) : CPMUnknown<ITBPaginationHelperUtils>(boss) {}

    ITBPaginationHelper* CreatePaginationHelper(const UIDRef& document, const PMString& assetPath,
                                                ITBProject* project) override;
    ErrorCode Paginate(const UIDRef& document, ITBProject* project, ITBDSV* view, ITBProductGroupWrapper* wrapper,
                       PMString& error, int32 flag) override;
    ErrorCode PaginateMasters(const UIDRef& document, int32 mode, ITBProject* project, ITBDSV* view,
                              ITBProductGroupWrapper* wrapper, PMString& error) override;

    // Paginations until cleared with an empty message fail with it, placing nothing.
    static void FailPagination(const std::string& message);
    // How many paginations ran (failed ones included).
    static int32 Paginations();

    static int32 HelpersMade();
    static int32 HelpersAlive();
    // Runs once a helper is made (nil: nothing), so that a test can act during a caller's run.
    static void WhenMade(std::function<void()> action);
};
