#pragma once

// The program's body: everything after the library's initialisation. Returns the exit code.
int RunNotes();
