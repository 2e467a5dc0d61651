// The hand-over the record hub and the burning hub share: the module of the
// kind the user chose opens on the volume he picked, with the hub's "Go Back
// Door" action as its way back.
#pragma once

#include <functional>
#include <string>

#include "platform/sys/drive_table.h"

class CUISystem;

// Opens Photo, Music or Video (`kind`) on the volume whose root is `path`;
// 0 when the volume is unknown or the module did not open. `enterMusic`
// opens Music the way the hub wants, given the volume's drive type.
int HubEnterChosenModule(CUISystem& system, int kind, const std::string& path, const char* backAction,
                         const std::function<int(plat::UINT driveType)>& enterMusic);
