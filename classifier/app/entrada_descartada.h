#pragma once
// The window takes no input during a calculation run: what the user gave meanwhile waits
// in the event queues, and is dropped when the run ends instead of being replayed.

// Delivers every event that is waiting (from the window system too), dropping user input
// (mouse, keys, wheel, touch, tablet, gestures); timer ticks and repaints go through.
void DescartarEntradaPendiente();
