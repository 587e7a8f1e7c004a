/*
 * Answers the command line first and starts the menus only when that gave no exit code.
 */
#include "common/program_arguments.h"
#include "menudemo/about.h"
#include "menudemo/menudemo.h"
#include "pulldown/operations.h"

int main(int argc, char** argv) {
  if (const auto answered = demos::AnswerArguments(argc, argv, menudemo::About())) return *answered;
  return pulldown::RunProgram(menudemo::Run);
}
