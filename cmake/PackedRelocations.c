/* A reference to the version of the C library whose loader reads packed relative relocations
   (DT_RELR), linked into every library and program whose relocations are packed: the loader
   refuses packed relocations from an object that does not name that version among those it
   needs (cmake/Toolchain.cmake). The reference is weak and its value unused. The linker reads
   the C library's versions only where the object calls the C library, so a call is taken too. */
#include <stdlib.h>

__asm__(".symver tz_packed_relocations_mark, GLIBC_ABI_DT_RELR@GLIBC_ABI_DT_RELR");
extern const char tz_packed_relocations_mark __attribute__((weak));
__attribute__((used, retain)) static const void* const tz_packed_relocations_use = &tz_packed_relocations_mark;
__attribute__((used, retain)) static void (*const tz_packed_relocations_call)(void) = abort;
