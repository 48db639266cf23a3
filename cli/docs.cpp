// Writes what the build makes from the command table: "completion" prints the bash completion
// script, "man" the commands' help as a section for help2man.
#include "cli/commandline.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string what = argc == 2 ? argv[1] : "";
    if (what == "completion")
        std::cout << BashCompletion();
    else if (what == "man")
        std::cout << ManPageCommands();
    else
        return 2;
    return std::cout.flush() ? 0 : 1;
}
