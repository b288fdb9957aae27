#pragma once
// A class of the tests' own that aggregates the HTTP client with a cookie list, as objects
// that keep a login between requests do; with `noRedirects` it also carries the interface
// whose presence switches off following redirects.

#include "ITBCookieList.h"
#include "ITBURLAccess.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

inline constexpr ClassID kURLAccessWithCookiesTestClass{0xFE3F40};
inline constexpr ClassID kURLAccessWithoutRedirectsTestClass{0xFE3F41};

inline void RegisterURLAccessTestClasses()
{
    PlugInResources resources{PluginID{0xFE3F40}, "URL access tests", {}, {}, {}, {}};
    resources.fClasses.push_back({kURLAccessWithCookiesTestClass,
                                  kInvalidClass,
                                  {{IID_ITBURLACCESS, kTBURLAccessImpl}, {IID_ITBCOOKIELIST, kTBCookieListImpl}}});
    resources.fClasses.push_back({kURLAccessWithoutRedirectsTestClass,
                                  kInvalidClass,
                                  {{IID_ITBURLACCESS, kTBURLAccessImpl}, {IID_ITBNOFOLLOWREDIRECTS, kTBCookieListImpl}}});
    RegisterPlugInResources(resources);
}

template <class I>
InterfacePtr<I> MakeTestObject(ClassID cls)
{
    return InterfacePtr<I>(static_cast<I*>(CreateObject(cls, I::kDefaultIID)));
}
