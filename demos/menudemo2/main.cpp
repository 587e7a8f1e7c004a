/*
 * Deals with the command line first; the menus start only when that gave no exit code.
 */
#include "common/program_arguments.h"
#include "menudemo2/about.h"
#include "menudemo2/menudemo2.h"
#include "pulldown/operations.h"

int main(int argc, char** argv) {
  if (const auto answered = demos::AnswerArguments(argc, argv, menudemo2::About()))
    return *answered;
  return pulldown::RunProgram(menudemo2::Run);
}
