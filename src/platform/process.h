#pragma once

namespace hangar {

// This process's id.
long CurrentProcessId();

// True while a process of that id runs, and when that cannot be told (it belongs to someone
// else): what is in doubt is left alone.
bool ProcessIsRunning(long process_id);

}  // namespace hangar
