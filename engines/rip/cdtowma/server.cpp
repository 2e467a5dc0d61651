// The WMA ripper's component server: one class, "Kestrovia WMA Ripper".
#include "engines/rip/rippers.h"
#include "platform/com/server.h"

namespace {

const plat::ClassEntry kClasses[] = {
    {CLSID_CdToWma, "Kestrovia WMA Ripper", &plat::CreateComObject<CCdToWma>, "Both"},
};

}  // namespace

PLAT_COM_SERVER(kClasses);
