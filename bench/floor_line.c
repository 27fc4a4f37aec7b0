/* The least a program that prints one line can cost: the floors the console
   line is measured against, built once dynamically and once statically. */
#include <stdio.h>

int main(void) {
    fputs("17 0 TAXI", stdout);
    return 0;
}
