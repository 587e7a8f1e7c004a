#include "menuskel/menuskel.h"
#include "pulldown/operations.h"

int main() {
  return pulldown::RunProgram(menuskel::Run);
}
