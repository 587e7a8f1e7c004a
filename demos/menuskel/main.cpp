/*
 * Lets the command line be answered first and runs the menus only without an exit code.
 */
#include "common/program_arguments.h"
#include "menuskel/about.h"
#include "menuskel/menuskel.h"
#include "pulldown/operations.h"

int main(int argc, char** argv) {
  if (const auto answered = demos::AnswerArguments(argc, argv, menuskel::About())) return *answered;
  return pulldown::RunProgram(menuskel::Run);
}
