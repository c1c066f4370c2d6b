/*
 * Drops the program name and lets RunSfxgen supply the exit code.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "sfxgen/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return sfxgen::RunSfxgen(args, std::cerr);
}
