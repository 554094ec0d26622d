#include "runtime/linux/startup.h"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace runtime::linux_startup {

// The steps of fontconfig's own FcInit, less the templates. On any doubt it
// leaves fontconfig alone, which then goes its own way as before.
void loadFontconfig() {
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    bool usable = FcConfigParseAndLoad(config, nullptr, FcTrue);
    if (usable) {
        // Fontconfig itself adds cache folders when the configuration names
        // none; such a configuration is left to it.
        FcStrList* cacheDirs = FcConfigGetCacheDirs(config);
        usable = cacheDirs && FcStrListNext(cacheDirs);
        FcStrListDone(cacheDirs);
    }
    if (usable && FcConfigBuildFonts(config)) FcConfigSetCurrent(config);
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
}

void populatePages(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || bytes == 0) return;
    // The advice takes whole pages, from the start of the one data begins in.
    char* first = static_cast<char*>(const_cast<void*>(data));
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(first) % std::size_t(pageSize);
    // Linux before 5.14 refuses the advice; the pages then come at first use.
    madvise(first - offset, bytes + offset, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace runtime::linux_startup
