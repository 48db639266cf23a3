// Prints the bash completion script of kavelo-cli; run at build time.
#include "cli/commandline.h"

#include <iostream>

int main()
{
    std::cout << BashCompletion();
    return std::cout.flush() ? 0 : 1;
}
