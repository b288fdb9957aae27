#pragma once
// Implementations a plug-in registers under another vendor's implementation IDs, so that
// documents holding that vendor's data open with it. They go on a list apart from the
// plug-in's own (PlugInFactoryList), which holds only the plug-in's IDs; the plug-in hands
// both to its PlugIn object.

#include "objectmodel/InterfaceFactory.h"

InterfaceFactory*& ForeignFactoryList();
#define DEFINE_FOREIGN_FACTORY_LIST()           \
    InterfaceFactory*& ForeignFactoryList()     \
    {                                           \
        static InterfaceFactory* head = nullptr; \
        return head;                            \
    }

// In a plug-in unit: registers `Class` under the other vendor's implementation ID constant
// `ImplName`.
#define REGISTER_FOREIGN_IMPLEMENTATION(Class, ImplName) \
    TZ_DEFINE_IMPLEMENTATION_(ForeignFactoryList, Class, ImplName, nullptr)

// The same for `Class`, which streams itself, under the other vendor's
// implementation ID constant `ImplName`.
#define REGISTER_FOREIGN_PERSISTENT_IMPLEMENTATION(Class, ImplName) \
    TZ_DEFINE_READWRITE_(Class, ImplName)                           \
    TZ_DEFINE_IMPLEMENTATION_(ForeignFactoryList, Class, ImplName, &ReadWrite##ImplName##_Entry_)
