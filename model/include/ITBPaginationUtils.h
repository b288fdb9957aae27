#pragma once
// The utilities of the companion pagination module, on the utility boss only when the module
// is installed; callers that find none go on without pagination: no preparation of a story
// for an inline rule, no restriction of a rule set's rules, no pagination rules of a template.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <memory>

class ITBPaginationPageItemAttributes;
class ITBProductGroupWrapper;
class ITBProductStyle;
class ITBProject;
class ITextModel;
class UIDList;

class ITBPaginationUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGINATIONUTILS;

    // 0 when the item the attributes belong to needs no preparation of the story it goes into.
    virtual int32 GetPreparationValue(const ITBPaginationPageItemAttributes* attributes) const = 0;
    // Prepares `story` at `at` for the item of that preparation value; answers an error value
    // (0: none) and in `shift` how far the insertion index moves.
    virtual int32 PrepareStory(int32 preparation, ITextModel* story, int32 at, int32& shift) = 0;
    // The module's answer: a list it may hand to many callers, none of whom changes it.
    using AllowedRuleNames = std::shared_ptr<const K2Vector<PMString>>;
    // The names of the rules of the set `setName` (of the rule-set manager `ruleSetManager`)
    // that the pagination rules allow for the wrapper; `flag` is 0 in every call of the plug-ins.
    // Never null. A rule set is placed asking once per product, so the module keeps one list
    // for as long as what it was made from stands rather than making one per product.
    virtual AllowedRuleNames GetAllowedRuleNames(const UIDRef& ruleSetManager, const PMString& setName,
                                                 ITBProductGroupWrapper* wrapper, int32 flag) = 0;
    // Applies the master spread of that name ("A-Master", or its prefix "A") to the page at
    // the 1-based position of the document; 0 on success, else an error code.
    virtual ErrorCode ApplyMasterToPage(const UIDRef& document, int32 pagePosition, const PMString& masterName) = 0;
    // Adds a page at the end of the document; 0 on success.
    virtual ErrorCode InsertPage(const UIDRef& document) = 0;
    // Moves the page items of the project's products so that they stand at the place of the
    // position index on the page of that page text (its number); false with `errorText` saying
    // why, the items where they were.
    virtual bool16 MoveItemsToPosition(ITBProject* project, const UIDList& items, const PMString& pageText,
                                       int32 position, PMString& errorText) = 0;
    // The name of the formatting rule the pagination rules give the place of that page text and
    // position index in the project; false when they give none.
    virtual bool16 GetRuleForPosition(ITBProject* project, const PMString& pageText, int32 position,
                                      PMString& ruleName) = 0;
    // Inserts the formatting rule set `ruleSetName` for the project and the wrapper into
    // `story` at `at`; 0 on success, else an error code with `errorText` saying why.
    virtual int32 InsertFormattingRuleSet(ITextModel* story, int32 at, ITBProject* project,
                                          ITBProductGroupWrapper* wrapper, const PMString& ruleSetName,
                                          PMString& errorText) = 0;
    // The pagination rules of a product template `style` has just filled with `product`: the
    // module walks the template's `items` and has the template apply what their attributes and
    // stories ask for (rule sets, object styles, swatches, fitting, grow and flow). 0, or an
    // error code with `errorText` saying why; the template's sequence takes back what was done.
    virtual ErrorCode ApplyTemplatePaginationRules(ITBProductStyle* style, const UIDList& items,
                                                   ITBProductGroupWrapper* product, PMString& errorText) = 0;
};
