#pragma once
// Implementation registration. Every implementation class is announced to the object
// model through one record: its ID and the functions that create, destroy and size it,
// plus, for persistent implementations only, the function that streams it. Records are
// static objects pushed onto a per-library list by static initialisers, before the
// host can ask the library for anything.

#include "objectmodel/IPMUnknown.h"
#include "base/SmallObjectPool.h"

#include <cstddef>
#include <new>

class IPMStream;

struct InterfaceFactory {
    using CreateFn = IPMUnknown* (*)(IPMUnknown* boss);
    using DestroyFn = void (*)(IPMUnknown* object);
    using SizeOfFn = size_t (*)();
    using ReadWriteFn = void (*)(IPMUnknown* object, IPMStream* stream, ImplementationID impl);

    ImplementationID fImpl;
    CreateFn fCreate = nullptr;
    DestroyFn fDestroy = nullptr;
    SizeOfFn fSizeOf = nullptr;
    ReadWriteFn fReadWrite = nullptr;  // null: not persistent
    void* fReserved1 = nullptr;         // host-defined, always empty here
    void* fReserved2 = nullptr;
    InterfaceFactory* fNext = nullptr;

    bool IsPersistent() const { return fReadWrite != nullptr; }
};

// Pushes `record` at the head of `list`; answers true so it can seed a static.
inline bool PushInterfaceFactory(InterfaceFactory*& list, InterfaceFactory* record)
{
    record->fNext = list;
    list = record;
    return true;
}

// The list of the library being built. Each plug-in defines it once (hidden, so the two
// plug-ins keep separate lists) with DEFINE_PLUGIN_FACTORY_LIST().
InterfaceFactory*& PlugInFactoryList();
#define DEFINE_PLUGIN_FACTORY_LIST()            \
    InterfaceFactory*& PlugInFactoryList()      \
    {                                           \
        static InterfaceFactory* head = nullptr; \
        return head;                            \
    }

// The host stand-in's own implementations, registered when the host starts.
InterfaceFactory*& HostFactoryList();

// Creation through the record: a constructor that throws leaves no memory behind.
template <class Impl>
IPMUnknown* CreateImplementation(IPMUnknown* boss)
{
    static_assert(alignof(Impl) <= alignof(std::max_align_t));
    void* memory = SmallObjectPool::Allocate(sizeof(Impl));
    try {
        return static_cast<IPMUnknown*>(new (memory) Impl(boss));
    } catch (...) {
        SmallObjectPool::Free(memory, sizeof(Impl));
        throw;
    }
}

template <class Impl>
void DestroyImplementation(IPMUnknown* object)
{
    if (!object) return;
    Impl* impl = static_cast<Impl*>(object);
    impl->~Impl();
    SmallObjectPool::Free(static_cast<void*>(impl), sizeof(Impl));
}

#define TZ_DEFINE_IMPLEMENTATION_(List, Class, ImplName, ReadWriteEntry)                                      \
    extern "C" IPMUnknown* Create##ImplName##_(IPMUnknown* boss) { return CreateImplementation<Class>(boss); } \
    extern "C" void Destroy##ImplName##_(IPMUnknown* object) { DestroyImplementation<Class>(object); }          \
    extern "C" size_t SizeOf##ImplName##_() { return sizeof(Class); }                                          \
    InterfaceFactory* Get##ImplName##_InterfaceFactory()                                                       \
    {                                                                                                          \
        static InterfaceFactory record{ImplName, &Create##ImplName##_, &Destroy##ImplName##_,                  \
                                       &SizeOf##ImplName##_, ReadWriteEntry};                                  \
        return &record;                                                                                        \
    }                                                                                                          \
    [[maybe_unused]] static const bool ImplName##_registered_ = PushInterfaceFactory(List(), Get##ImplName##_InterfaceFactory());

#define TZ_DEFINE_READWRITE_(Class, ImplName)                                                            \
    void ReadWrite##ImplName##_(Class* object, IPMStream* stream, ImplementationID impl)                 \
    {                                                                                                    \
        object->ReadWrite(stream, impl);                                                                 \
    }                                                                                                    \
    static void ReadWrite##ImplName##_Entry_(IPMUnknown* object, IPMStream* stream, ImplementationID id) \
    {                                                                                                    \
        ReadWrite##ImplName##_(static_cast<Class*>(object), stream, id);                                 \
    }

// In a plug-in unit: registers `Class` under the implementation ID constant `ImplName`.
#define REGISTER_IMPLEMENTATION(Class, ImplName) TZ_DEFINE_IMPLEMENTATION_(PlugInFactoryList, Class, ImplName, nullptr)
// The same for a class that streams itself with `void ReadWrite(IPMStream*, ImplementationID)`.
#define REGISTER_PERSISTENT_IMPLEMENTATION(Class, ImplName) \
    TZ_DEFINE_READWRITE_(Class, ImplName)                   \
    TZ_DEFINE_IMPLEMENTATION_(PlugInFactoryList, Class, ImplName, &ReadWrite##ImplName##_Entry_)

// Inside the host stand-in.
#define REGISTER_HOST_IMPLEMENTATION(Class, ImplName) TZ_DEFINE_IMPLEMENTATION_(HostFactoryList, Class, ImplName, nullptr)
#define REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Class, ImplName) \
    TZ_DEFINE_READWRITE_(Class, ImplName)                        \
    TZ_DEFINE_IMPLEMENTATION_(HostFactoryList, Class, ImplName, &ReadWrite##ImplName##_Entry_)
