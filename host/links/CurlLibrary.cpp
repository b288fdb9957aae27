// The URL transfer library's calls, taken from the library when the first of them is made:
// a run that fetches nothing (most runs: a file's load, a document's layout) does not load it.
// Linked at start, the library and the ones it brings (TLS, Kerberos, LDAP, SSH and their
// own) are two dozen libraries and some 2-5 MB of the process's resident memory, mapped and
// relocated before the first line of the program runs.
//
// Every caller in the host and the plug-ins reaches the library through these definitions;
// where it cannot be loaded, each call fails as the library's own calls fail (no handle, an
// error code), and the error's text names the library and why.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <string>
#include <type_traits>

#include "base/LoadedLibrary.h"

namespace {

// The library's ABI name, which has stayed the same since its version 7.16.
constexpr const char* kLibraryName = "libcurl.so.4";

struct CurlLibrary {
    using GlobalInit = CURLcode (*)(long);
    using EasyInit = CURL* (*)();
    using EasyCleanup = void (*)(CURL*);
    using EasySetopt = CURLcode (*)(CURL*, CURLoption, ...);
    using EasyGetinfo = CURLcode (*)(CURL*, CURLINFO, ...);
    using EasyPerform = CURLcode (*)(CURL*);
    using EasyStrerror = const char* (*)(CURLcode);
    using EasyEscape = char* (*)(CURL*, const char*, int);
    using Free = void (*)(void*);
    using SlistAppend = curl_slist* (*)(curl_slist*, const char*);
    using SlistFreeAll = void (*)(curl_slist*);
    using MultiInit = CURLM* (*)();
    using MultiCleanup = CURLMcode (*)(CURLM*);
    using MultiHandle = CURLMcode (*)(CURLM*, CURL*);
    using MultiPerform = CURLMcode (*)(CURLM*, int*);
    using MultiWait = CURLMcode (*)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    using MultiInfoRead = CURLMsg* (*)(CURLM*, int*);

    GlobalInit fGlobalInit = nullptr;
    EasyInit fEasyInit = nullptr;
    EasyCleanup fEasyCleanup = nullptr;
    EasySetopt fEasySetopt = nullptr;
    EasyGetinfo fEasyGetinfo = nullptr;
    EasyPerform fEasyPerform = nullptr;
    EasyStrerror fEasyStrerror = nullptr;
    EasyEscape fEasyEscape = nullptr;
    Free fFree = nullptr;
    SlistAppend fSlistAppend = nullptr;
    SlistFreeAll fSlistFreeAll = nullptr;
    MultiInit fMultiInit = nullptr;
    MultiCleanup fMultiCleanup = nullptr;
    MultiHandle fMultiAddHandle = nullptr;
    MultiHandle fMultiRemoveHandle = nullptr;
    MultiPerform fMultiPerform = nullptr;
    MultiWait fMultiWait = nullptr;
    MultiInfoRead fMultiInfoRead = nullptr;

    bool fLoaded = false;
    std::string fError;

    CurlLibrary()
    {
        // Kept loaded until the process ends: handles and callbacks may outlive any owner.
        LoadedLibrary library(kLibraryName);
        library.Take(fGlobalInit, "curl_global_init");
        library.Take(fEasyInit, "curl_easy_init");
        library.Take(fEasyCleanup, "curl_easy_cleanup");
        library.Take(fEasySetopt, "curl_easy_setopt");
        library.Take(fEasyGetinfo, "curl_easy_getinfo");
        library.Take(fEasyPerform, "curl_easy_perform");
        library.Take(fEasyStrerror, "curl_easy_strerror");
        library.Take(fEasyEscape, "curl_easy_escape");
        library.Take(fFree, "curl_free");
        library.Take(fSlistAppend, "curl_slist_append");
        library.Take(fSlistFreeAll, "curl_slist_free_all");
        library.Take(fMultiInit, "curl_multi_init");
        library.Take(fMultiCleanup, "curl_multi_cleanup");
        library.Take(fMultiAddHandle, "curl_multi_add_handle");
        library.Take(fMultiRemoveHandle, "curl_multi_remove_handle");
        library.Take(fMultiPerform, "curl_multi_perform");
        library.Take(fMultiWait, "curl_multi_wait");
        library.Take(fMultiInfoRead, "curl_multi_info_read");
        fLoaded = library.Loaded();
        if (!fLoaded) fError = library.Why();
    }
};

const CurlLibrary& Curl()
{
    static const CurlLibrary library;
    return library;
}

}  // namespace

// Seen by the plug-ins, which link the host's libraries and not the URL library.
#define TZ_CURL_CALL __attribute__((visibility("default")))

extern "C" {

TZ_CURL_CALL CURLcode curl_global_init(long flags)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fGlobalInit(flags) : CURLE_FAILED_INIT;
}

TZ_CURL_CALL CURL* curl_easy_init()
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fEasyInit() : nullptr;
}

TZ_CURL_CALL void curl_easy_cleanup(CURL* handle)
{
    const CurlLibrary& curl = Curl();
    if (curl.fLoaded) curl.fEasyCleanup(handle);
}

TZ_CURL_CALL CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    const CurlLibrary& curl = Curl();
    if (!curl.fLoaded) return CURLE_FAILED_INIT;
    // One value follows the option, of the kind its number's range gives.
    va_list values;
    va_start(values, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = curl.fEasySetopt(handle, option, va_arg(values, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = curl.fEasySetopt(handle, option, va_arg(values, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = curl.fEasySetopt(handle, option, va_arg(values, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = curl.fEasySetopt(handle, option, va_arg(values, curl_off_t));
    else
        result = curl.fEasySetopt(handle, option, va_arg(values, void*));
    va_end(values);
    return result;
}

TZ_CURL_CALL CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    const CurlLibrary& curl = Curl();
    if (!curl.fLoaded) return CURLE_FAILED_INIT;
    // Every item is answered through a pointer to where it goes.
    va_list values;
    va_start(values, info);
    void* where = va_arg(values, void*);
    va_end(values);
    return curl.fEasyGetinfo(handle, info, where);
}

TZ_CURL_CALL CURLcode curl_easy_perform(CURL* handle)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fEasyPerform(handle) : CURLE_FAILED_INIT;
}

TZ_CURL_CALL const char* curl_easy_strerror(CURLcode code)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fEasyStrerror(code) : curl.fError.c_str();
}

TZ_CURL_CALL char* curl_easy_escape(CURL* handle, const char* text, int length)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fEasyEscape(handle, text, length) : nullptr;
}

TZ_CURL_CALL void curl_free(void* memory)
{
    const CurlLibrary& curl = Curl();
    if (curl.fLoaded) curl.fFree(memory);
}

TZ_CURL_CALL curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fSlistAppend(list, text) : nullptr;
}

TZ_CURL_CALL void curl_slist_free_all(curl_slist* list)
{
    const CurlLibrary& curl = Curl();
    if (curl.fLoaded) curl.fSlistFreeAll(list);
}

TZ_CURL_CALL CURLM* curl_multi_init()
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fMultiInit() : nullptr;
}

TZ_CURL_CALL CURLMcode curl_multi_cleanup(CURLM* multi)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fMultiCleanup(multi) : CURLM_BAD_HANDLE;
}

TZ_CURL_CALL CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fMultiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

TZ_CURL_CALL CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fMultiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

TZ_CURL_CALL CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fMultiPerform(multi, running) : CURLM_BAD_HANDLE;
}

TZ_CURL_CALL CURLMcode curl_multi_wait(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeout, int* ready)
{
    const CurlLibrary& curl = Curl();
    return curl.fLoaded ? curl.fMultiWait(multi, extra, count, timeout, ready) : CURLM_BAD_HANDLE;
}

TZ_CURL_CALL CURLMsg* curl_multi_info_read(CURLM* multi, int* left)
{
    const CurlLibrary& curl = Curl();
    if (!curl.fLoaded) {
        if (left) *left = 0;
        return nullptr;
    }
    return curl.fMultiInfoRead(multi, left);
}

}  // extern "C"
