#pragma once
// Playing the cues through the desktop's sound server (PulseAudio, or
// PipeWire's PulseAudio service), driven by the program's own event loop:
// nothing waits for the server, and nothing here runs on another thread.
//
// The link to the server is made when a cue is to be played and no link is
// up, so a server that went away, was restarted or was not running when the
// program started is found again by the next cue. A cue played while there
// is no server is dropped, never kept for later: the server's return brings
// no burst of old cues.

#include "files/Usounds_Wave.h"

#include <QString>

// Plays the sound once. Returns at once; what cannot be played is dropped
// silently. Needs a running application object.
void PlayThroughSoundServer(const TWaveSound &sound, const QString &name);
