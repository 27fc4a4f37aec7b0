/* The least handing a process to another program can cost: a static C
   program that does nothing but that. exec_floor PROGRAM [args...] */
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    execv(argv[1], argv + 1);
    perror(argv[1]);
    return 1;
}
