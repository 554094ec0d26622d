#include "ui/startup.h"

#include <fontconfig/fontconfig.h>

namespace ui {

namespace {

// The steps of fontconfig's own FcInit, less the templates. On any doubt it
// leaves fontconfig alone, which then falls back to its own way as before.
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

}  // namespace

FontconfigLoader::FontconfigLoader() : thread_(loadFontconfig) {}

void FontconfigLoader::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace ui
