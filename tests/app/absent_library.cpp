// A library the unloadable window program needs and never finds.
int KorvalenAbsentLibrary() {
    return 1;
}
