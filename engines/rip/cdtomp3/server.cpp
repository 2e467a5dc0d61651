// The MP3 ripper's component server: one class, "Kestrovia MP3 Ripper".
#include "engines/rip/rippers.h"
#include "platform/com/server.h"

namespace {

const plat::ClassEntry kClasses[] = {
    {CLSID_CdToMp3, "Kestrovia MP3 Ripper", &plat::CreateComObject<CCdToMp3>, "Both"},
};

}  // namespace

PLAT_COM_SERVER(kClasses);
