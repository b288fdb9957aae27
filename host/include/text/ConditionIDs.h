#pragma once
// IDs of text conditions and conditionally hidden text. Invented numbers of this part come
// from 0xF08900-0xF08AFF in every space.

#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kHiddenTextBoss{0x20704};           // text hidden by conditions, held at one U+FEFF of its story
constexpr ClassID kTextAttrConditionBoss{0x20714};    // attribute: the conditions a range carries (ITextAttrUIDList)
constexpr ClassID kConditionBoss{0xF08900};           // one condition of a document (persistent)
constexpr ClassID kCreateConditionCmdBoss{0xF08901};  // command: a new condition, empty name, shown
constexpr ClassID kRenameConditionCmdBoss{0xF08902};  // command: a condition's name
constexpr ClassID kSetConditionVisibleCmdBoss{0xF08903};  // command: a condition shown or hidden, its text with it
constexpr ClassID kApplyConditionsCmdBoss{0xF08904};      // command: conditions applied to a story range
constexpr ClassID kRemoveConditionsCmdBoss{0xF08905};     // command: conditions taken off a story range
constexpr ClassID kShowHiddenTextCmdBoss{0xF08906};       // command: hidden-text items' text back into their stories

// Interfaces.
constexpr PMIID IID_ICONDITION{0xF08900};        // ICondition: a condition's name and visibility
constexpr PMIID IID_ICONDITIONLIST{0xF08901};    // IConditionList: a document's conditions, on its workspace
constexpr PMIID IID_ITEXTATTRUIDLIST{0xF08902};  // ITextAttrUIDList: an attribute's list of UIDs
constexpr PMIID IID_IHIDDENTEXT{0xF08903};       // IHiddenText: the thread a hidden-text item keeps

// Implementations.
constexpr ImplementationID kConditionImpl{0xF08900};
constexpr ImplementationID kConditionListImpl{0xF08901};
constexpr ImplementationID kTextAttrUIDListImpl{0xF08902};
constexpr ImplementationID kConditionAttrReportImpl{0xF08903};
constexpr ImplementationID kHiddenTextImpl{0xF08904};
constexpr ImplementationID kCreateConditionCmdImpl{0xF08905};
constexpr ImplementationID kRenameConditionCmdImpl{0xF08906};
constexpr ImplementationID kSetConditionVisibleCmdImpl{0xF08907};
constexpr ImplementationID kApplyConditionsCmdImpl{0xF08908};
constexpr ImplementationID kRemoveConditionsCmdImpl{0xF08909};
constexpr ImplementationID kShowHiddenTextCmdImpl{0xF0890A};
