#pragma once
// IDs the object model itself names.

#include "objectmodel/IDs.h"

// The host stand-in, registering its own implementations and boss classes like a plug-in.
constexpr PluginID kHostPluginID{0x1};

// ID spaces. A number that the plug-ins use for a host object keeps that number, in the
// space they use it in. Host objects that no plug-in names by number take numbers from
// the block 0xF00000-0xFFFFFF, above every plug-in block (0x535xx, 0x588xx, 0x8ccxx,
// 0xe54xx, 0x146cxx, 0x1915xx, ...) and every host number the plug-ins use. Each host
// module takes 0x1000 numbers of that block for all spaces alike and notes it here:
//   objectmodel 0xF00000-0xF00FFF
//   session     0xF03000-0xF03FFF
//   commands    0xF04000-0xF04FFF
//   layout      0xF07000-0xF07FFF
//   text        0xF08000-0xF08FFF
//   tables      0xF0A000-0xF0AFFF
//   links       0xF0B000-0xF0BFFF
//   scripting   0xF0D000-0xF0DFFF
//   actions     0xF0F000-0xF0FFFF
//   services    0xF10000-0xF10FFF   ui          0xF11000-0xF11FFF
//   snippets    0xF14000-0xF14FFF   libraries 0xF15000-0xF15FFF
//   selection   0xF12000-0xF12FFF   drawing   0xF18000-0xF18FFF
// Host implementation IDs always come from the block, even where the interface has a
// known number, so that two modules may implement one interface without a clash.

// Boss classes.
constexpr ClassID kUtilsBoss{0xF00001};  // the process-wide utility boss; plug-ins add their utilities to it

// Interfaces.
constexpr PMIID IID_IK2SERVICEREGISTRY{0x120};    // IK2ServiceRegistry (on the session)
constexpr PMIID IID_IK2SERVICEPROVIDER{0xF00002};  // IK2ServiceProvider: what a service provider boss offers
constexpr PMIID IID_ICLASSIDDATA{0x016C};          // IClassIDData: one class ID
constexpr PMIID IID_IINTDATA{0x1002};              // IIntData: one int32
constexpr PMIID IID_IBOOLDATA{0x1003};             // IBoolData: one bool16
constexpr PMIID IID_IUIDDATA{0x1004};              // IUIDData: one UIDRef
constexpr PMIID IID_IUIDLISTDATA{0x1006};          // IUIDListData: one owned UIDList, or none
constexpr PMIID IID_ISTRINGDATA{0x1007};           // IStringData: one PMString
constexpr PMIID IID_IREALNUMBERDATA{0x1008};       // IRealNumberData: one real number
constexpr PMIID IID_IPOINTERDATA{0x1018};          // IPointerData: one pointer the data does not own
constexpr PMIID IID_ISTRINGLISTDATA{0x102B};       // IStringListData: a list of PMString
constexpr PMIID IID_IWIDESTRINGDATA{0x1037};       // IWideStringData: one WideString
constexpr PMIID IID_IINTLISTDATA{0xF00003};        // IIntListData: a list of int32
constexpr PMIID IID_IRANGEDATA{0x1015};            // IRangeData: a text range (start, end, lean)
constexpr PMIID IID_ITWOINTDATA{0xB607};           // ITwoIntData: two integers, such as a first row and a row count
constexpr PMIID IID_IFILEDATA{0xE03};              // IFileData: one IDFile
constexpr PMIID IID_IFILENAMEOBJECT{0x8C0D};       // IFileNameObject: the classic file-name object's file
constexpr PMIID IID_IOBJECTSTREAMING{0x130};       // IObjectStreaming: an object's own data through a stream

// Boss classes the plug-ins create by number.
constexpr ClassID kFileNameObjectBoss{0x8C0B};  // the classic file-name object, handed a saved file

// Host implementations.
constexpr ImplementationID kServiceRegistryImpl{0xF00010};  // IK2ServiceRegistry over ServiceRegistry::Get()
constexpr ImplementationID kClassIDDataImpl{0xF00011};      // IClassIDData
constexpr ImplementationID kIntDataImpl{0xF00012};          // IIntData
constexpr ImplementationID kBoolDataImpl{0xF00013};         // IBoolData
constexpr ImplementationID kUIDDataImpl{0xF00014};          // IUIDData
constexpr ImplementationID kUIDListDataImpl{0xF00015};      // IUIDListData
constexpr ImplementationID kStringDataImpl{0xF00016};       // IStringData
constexpr ImplementationID kRealNumberDataImpl{0xF00017};   // IRealNumberData
constexpr ImplementationID kPointerDataImpl{0xF00018};      // IPointerData
constexpr ImplementationID kStringListDataImpl{0xF00019};   // IStringListData
constexpr ImplementationID kWideStringDataImpl{0xF0001A};   // IWideStringData
constexpr ImplementationID kIntListDataImpl{0xF0001B};      // IIntListData
constexpr ImplementationID kRangeDataImpl{0xF0001C};        // IRangeData
constexpr ImplementationID kTwoIntDataImpl{0xF0001D};       // ITwoIntData
constexpr ImplementationID kFileDataImpl{0xF0001E};         // IFileData
// Saved with the object that carries them, and changed as one step of the undo history.
constexpr ImplementationID kPersistStringDataImpl{0xF0001F};  // IStringData
constexpr ImplementationID kPersistIntDataImpl{0xF00020};     // IIntData
constexpr ImplementationID kPersistFileDataImpl{0xF00021};    // IFileData
// Recording stubs: what they are asked is kept for tests (see IFileNameObject.h, IObjectStreaming.h).
constexpr ImplementationID kFileNameObjectImpl{0xF00022};      // IFileNameObject
constexpr ImplementationID kObjectStreamingImpl{0xF00023};     // IObjectStreaming
