/*
 * Runs the notes program's body through the library's own starter.
 */
#include "notes.h"
#include "pulldown/operations.h"

int main() {
  return pulldown::RunProgram(RunNotes);
}
