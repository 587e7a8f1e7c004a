#include "menudemo/menudemo.h"
#include "pulldown/operations.h"

int main() {
  return pulldown::RunProgram(menudemo::Run);
}
