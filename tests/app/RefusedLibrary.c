/* Preloaded into the host program by RunMissingLibrary.sh: opening the library that
 * TZ_REFUSED_LIBRARY names (by that name or by a path to a file of that name) fails as on a
 * system without it, so the program's path for a library it cannot load runs on a machine that
 * has every library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char refusedWhy[512];
static int refusedLast;

void* dlopen(const char* name, int flags)
{
    static void* (*open)(const char*, int);
    if (!open) open = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
    const char* refused = getenv("TZ_REFUSED_LIBRARY");
    const char* file = name ? strrchr(name, '/') : NULL;
    file = file ? file + 1 : name;
    if (file && refused && *refused && strcmp(file, refused) == 0) {
        snprintf(refusedWhy, sizeof refusedWhy, "%s: cannot open shared object file: No such file or directory", name);
        refusedLast = 1;
        return NULL;
    }
    refusedLast = 0;
    return open(name, flags);
}

char* dlerror(void)
{
    static char* (*error)(void);
    if (!error) error = (char* (*)(void))dlsym(RTLD_NEXT, "dlerror");
    if (refusedLast) {
        refusedLast = 0;
        return refusedWhy;
    }
    return error();
}
