// Linked with the whole of one edition's library: every file of it, whether a program needs it or
// not, must find each name it uses in that edition.
int main() {
  return 0;
}
