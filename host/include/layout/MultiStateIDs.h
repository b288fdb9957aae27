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

// Form fields' values and behaviours: data only, as the plug-ins fill them.
constexpr PMIID IID_IFORMFIELDVALUE{0xF07C03};          // IFormFieldValue: the value a form field shows
constexpr PMIID IID_IFORMFIELDUTILS{0x14534};           // IFormFieldUtils (utility): form field values read and set
constexpr PMIID IID_IBEHAVIORLIST{0x15601};             // IBehaviorList: a form field's behaviours, in order
constexpr PMIID IID_IGOTOURLBEHAVIORDATA{0x15607};      // IGotoURLBehaviorData: a Go To URL behaviour's URL
constexpr ClassID kGotoURLBehaviorBoss{0xF07C02};       // a Go To URL behaviour
constexpr ClassID kSetFormFieldValueCmdBoss{0xF07C03};  // command: a form field's value (IStringData; items: the fields)
constexpr ClassID kChangeGotoURLBehaviorCmdBoss{0x1561E};  // command: Go To URL behaviours' data (IGotoURLBehaviorData; items: the behaviours)
constexpr ImplementationID kFormFieldValueImpl{0xF07C03};            // IFormFieldValue (persistent)
constexpr ImplementationID kFormFieldUtilsImpl{0xF07C04};            // IFormFieldUtils on the utility boss
constexpr ImplementationID kBehaviorListImpl{0xF07C05};              // IBehaviorList (persistent)
constexpr ImplementationID kGotoURLBehaviorDataImpl{0xF07C06};       // IGotoURLBehaviorData (persistent; plain data on the command)
constexpr ImplementationID kSetFormFieldValueCmdImpl{0xF07C07};
constexpr ImplementationID kChangeGotoURLBehaviorCmdImpl{0xF07C08};
