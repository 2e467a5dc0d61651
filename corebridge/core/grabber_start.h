// The grabber engine's start. The TV module and the capture pages of the
// Video module (the webcam and the analogue inputs) share the one engine,
// which starts once with the TV section's profile, folders, country, tuner
// and devices, whichever of them needs it first.
#pragma once

class CConfig;
class IGrabber;

// Starts `engine` unless the TV section says it has started; first names
// the TV section's working and snapshot folders where they are missing.
// False when the engine refuses to start. The TV section must exist.
bool StartGrabberEngine(CConfig& config, IGrabber& engine);
