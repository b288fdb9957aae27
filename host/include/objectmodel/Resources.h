#pragma once
// What a plug-in declares rather than codes: its boss classes (and add-ins to other
// classes), its string tables and its error-string tables. Each plug-in authors these
// as C++ tables under resources/ and hands them over when it registers.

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

struct PlugInResources {
    PluginID fPluginID;
    std::string fName;
    std::vector<ClassDeclaration> fClasses;
    std::vector<AddInDeclaration> fAddIns;
    std::vector<StringTable> fStringTables;
    std::vector<ErrorStringTable> fErrorStringTables;
};
