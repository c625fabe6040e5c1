// ScriptedFrames: the frame steps of an application object whose modal loops
// a test drives. Each frame's platform step first runs the next step the test
// queued (posting input as a user would, looking at what is open), then the
// engine's own platform step. A step answering false runs again next frame;
// one that keeps waiting for seconds, or a frame with no step left, fails
// the case and ends the run, so a loop that never closes cannot hang a test.
#pragma once

#include "game/frameServices.h"

#include <functional>

namespace ScriptedFrames
{
// The engine's steps with the scripted platform step and no waiting.
FrameServices services();
void add(std::function<bool()> step);
void addAction(std::function<void()> action);
// Whether every queued step ran; the queue is emptied either way.
bool finish();
} // namespace ScriptedFrames
