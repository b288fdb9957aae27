#pragma once
// The numbers of buttons and multi-state objects (layout module range 0xF07C00-0xF07DFF).

#include "objectmodel/IDs.h"

constexpr ClassID kMultiStateObjectItemBoss{0xF07C00};  // a button or multi-state object: a frame showing one of its states
constexpr ClassID kAppearanceItemBoss{0xF07C01};        // one appearance state of a multi-state object: holds the state's items
constexpr PMIID IID_IFORMFIELD{0xF07C00};               // IFormField: an interactive form field's name
constexpr PMIID IID_IAPPEARANCELIST{0xF07C01};          // IAppearanceList: the states of a multi-state object
constexpr ImplementationID kFormFieldImpl{0xF07C00};            // IFormField (persistent)
constexpr ImplementationID kAppearanceListImpl{0xF07C01};       // IAppearanceList (persistent)
constexpr ImplementationID kMultiStateHierarchyImpl{0xF07C02};  // IHierarchy of a multi-state object: the active state
