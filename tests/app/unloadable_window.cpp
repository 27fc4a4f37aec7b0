// Needs a shared library that is never beside it nor on the loader's path, as
// a window program does whose toolkit libraries are not installed.
int KorvalenAbsentLibrary();

int main() {
    return KorvalenAbsentLibrary();
}
