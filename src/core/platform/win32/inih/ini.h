#pragma once
// Stands in for the inih library where the build has none (the mingw build, whose dependencies
// come from the distribution's source packages, and inih's was not in the registry): the one
// call the settings reader makes, ini_parse_string, with the library's default behaviour (";"
// and "#" comment lines, " ;" inline comments, "=" or ":" between name and value, indented
// lines continuing the previous value, a leading BOM skipped, lines read 199 bytes at a time,
// the first bad line's number returned and the rest still read). settings_text_test.cpp
// runs against this one under Wine as against inih on Linux.
// The library's line buffer, its terminating zero included.
#define INI_MAX_LINE 200

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*ini_handler)(void* user, const char* section, const char* name, const char* value);

int ini_parse_string(const char* string, ini_handler handler, void* user);

#ifdef __cplusplus
}
#endif
