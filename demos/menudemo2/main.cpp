#include "menudemo2/menudemo2.h"
#include "pulldown/operations.h"

int main() {
  return pulldown::RunProgram(menudemo2::Run);
}
