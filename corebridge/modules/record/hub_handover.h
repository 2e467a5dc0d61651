// The hand-over the record hub and the burning hub share: the module of the
// kind the user chose opens on the volume he picked, with the hub's "Go Back
// Door" action as its way back.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "platform/sys/drive_table.h"

class CUISystem;

// Opens Photo, Music or Video (`kind`) on the volume whose root is `path`;
// 0 when the volume is unknown or the module did not open. `enterMusic`
// opens Music the way the hub wants, given the volume's drive type.
int HubEnterChosenModule(CUISystem& system, int kind, const std::string& path, const char* backAction,
                         const std::function<int(plat::UINT driveType)>& enterMusic);

// Shows the Record page as the hub `module` (MODULE_RECORD or MODULE_BURNING):
// its title picture and the kinds of media it offers, one text a string key
// of `choiceKeys`. 0 without the record section.
int HubShowChoices(CUISystem& system, const char* titleImage, std::initializer_list<const char*> choiceKeys,
                   int module);
