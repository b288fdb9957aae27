#pragma once
// What a plug-in declares rather than codes: its boss classes (and add-ins to other
// classes), its string tables, its error-string tables and its widget trees ('VIEW').
// Each plug-in authors these as C++ tables under resources/ and hands them over when it
// registers.

#include "objectmodel/IDs.h"

#include <string>
#include <vector>

struct InterfaceImplPair {
    PMIID fIID;
    ImplementationID fImpl;
};

// A boss class: its interfaces, and optionally a parent whose interfaces it inherits
// (its own declarations win where both name one interface).
struct ClassDeclaration {
    ClassID fClass;
    ClassID fParent = kInvalidClass;
    std::vector<InterfaceImplPair> fInterfaces;
};

// Interfaces added to a class declared elsewhere (often a host class).
struct AddInDeclaration {
    ClassID fClass;
    std::vector<InterfaceImplPair> fInterfaces;
};

// Key to text, UTF-8, for one locale ("en_US" the only one shipped).
struct StringTableEntry {
    std::string fKey;
    std::string fText;
};
struct StringTable {
    std::string fLocale;
    std::vector<StringTableEntry> fEntries;
};

// Error code to string key, registered under a resource ID.
struct ErrorStringEntry {
    int32 fCode;
    std::string fKey;
};
struct ErrorStringTable {
    RsrcID fID;
    std::vector<ErrorStringEntry> fEntries;
};

// One widget of a 'VIEW' resource and the widgets it holds. Which fields a widget reads
// depends on its class: fText is the title or content (a string key unless
// fTextTranslatable is false), fItems the entries of a list ("-" a separator), fValue
// the state of a check box, the value of a scroll bar or number box, fMinimum and
// fMaximum their limits, fSelected the selected entry of a list (-1 none), fAlignment
// the alignment of a static text (0 the default). The frame is in the holder's
// coordinates: left, top, right, bottom.
struct ViewFrame {
    double fLeft = 0;
    double fTop = 0;
    double fRight = 0;
    double fBottom = 0;
};
struct ViewWidget {
    ClassID fClass;
    WidgetID fID;
    ViewFrame fFrame = {};
    std::string fText = {};
    bool fTextTranslatable = true;
    bool fVisible = true;
    bool fEnabled = true;
    std::vector<std::string> fItems = {};
    int32 fValue = 0;
    int32 fMinimum = 0;
    int32 fMaximum = 0;
    int32 fSelected = -1;
    int32 fAlignment = 0;
    std::vector<ViewWidget> fChildren = {};
    // The widget a button serves (a menu button's edit box), where the class keeps one.
    WidgetID fTargetWidget = {};
};
// A widget tree under a resource ID, for one locale or (empty locale) for every locale.
struct ViewResource {
    RsrcID fID;
    std::string fLocale;
    ViewWidget fRoot;
};

// A PNG icon under a resource ID: its bytes, embedded at build time (static storage).
struct IconResource {
    RsrcID fID;
    const unsigned char* fBytes = nullptr;
    unsigned long fSize = 0;
};

// A cursor image under a resource ID, as a PNG (static storage) with the point of it that
// is the pointer's position.
struct CursorResource {
    RsrcID fID;
    const unsigned char* fBytes = nullptr;
    unsigned long fSize = 0;
    int32 fHotSpotX = 0;
    int32 fHotSpotY = 0;
};

// An action of the plug-in, added to the application's actions when its action manager is
// made: name (a string key unless untranslated), the component class that performs it, the
// area the shortcuts list shows it under and its enabling flags.
struct ActionResource {
    ActionID fAction;
    std::string fName;
    ClassID fComponent;
    std::string fArea = {};
    uint32 fEnablingFlags = 0x102;
    bool fNameTranslatable = true;
};

// A menu item of an action, put into the menus when the menu manager is made: the menu's
// path ("Main:Tabrova Zodi"), its position and whether its component rebuilds it.
struct MenuItemResource {
    ActionID fAction;
    std::string fPath;
    double fPosition = 0;
    bool fDynamic = false;
};

// Action IDs a component adds at run time.
struct DynamicActionRangeResource {
    ActionID fFirst;
    ActionID fLast;
    ClassID fComponent;
};

struct PlugInResources {
    PluginID fPluginID;
    std::string fName;
    std::vector<ClassDeclaration> fClasses;
    std::vector<AddInDeclaration> fAddIns;
    std::vector<StringTable> fStringTables;
    std::vector<ErrorStringTable> fErrorStringTables;
    std::vector<ViewResource> fViews = {};
    std::vector<IconResource> fIcons = {};
    std::vector<CursorResource> fCursors = {};
    std::vector<ActionResource> fActions = {};
    std::vector<MenuItemResource> fMenuItems = {};
    std::vector<DynamicActionRangeResource> fDynamicActionRanges = {};
};
